// SPDX-License-Identifier: GPL-3.0-or-later
// The Language menu over the catalogue: its items, their flags and clicks. The catalogue, the
// start-up choice and the handlers a click raises are in the core (i18n/uLanguages.h).
#pragma once

#include <QObject>
#include <QStringList>

class QAction;
class QMenu;
class TImageList;
class TLanguages;

// Lives as long as the menu it fills (its child), so its items can always reach it.
class TLanguageMenu : public QObject
{
public:
    TLanguageMenu(TLanguages& Catalogue, QMenu* ParentItem);

    // Appends the items to the menu (items already there stay in front). ImageList receives the
    // flags and may be null.
    void Build(TImageList* ImageList);
    // The code behind each language item, at the index the item keeps in its data.
    const QStringList& ItemCodes() const { return FItemCodes; }

    QAction* AddLanguageItem(const QString& Code, const QString& Caption, const QString& FlagFileName,
                             TImageList* ImageList);
    QAction* AddSeparatorItem();
    QAction* AddCommandItem(const QString& Caption, void (TLanguageMenu::*ClickHandler)(QObject*));
    static void SetItemFlag(QAction* Item, const QString& FlagFileName, TImageList* ImageList);
    void LanguageItemClick(QObject* Sender);
    void HowToTranslateClick(QObject* Sender);

private:
    TLanguages& FCatalogue;
    QMenu* FParentItem;
    QStringList FItemCodes;
};

// A Language menu of the catalogue built into ParentItem, owned by it.
TLanguageMenu* BuildLanguageMenu(TLanguages& Catalogue, QMenu* ParentItem, TImageList* ImageList);
