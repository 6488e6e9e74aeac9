// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/uLanguageMenu.h"

#include "base/uTextUtils.h"
#include "i18n/uLanguages.h"
#include "ui/uImageList.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QPixmap>

// Fills a QMenu with the catalogue's languages and passes clicks on to the catalogue's handlers.
// Build appends the items in their fixed order; each language item carries an index into
// FItemCodes, through which LanguageItemClick finds the code to hand over. The object and its
// items are children of the menu and go with it. The catalogue is held by reference and must
// outlive them.
TLanguageMenu::TLanguageMenu(TLanguages& Catalogue, QMenu* ParentItem)
    : QObject(ParentItem), FCatalogue(Catalogue), FParentItem(ParentItem)
{
}

void TLanguageMenu::Build(TImageList* ImageList)
{
    // English is offered even when the catalogue lists nothing; the automatic choice needs at
    // least one listed language. Neither has a flag, hence the empty name and null list.
    AddLanguageItem(TLanguages::DefaultCode, sOriginalEnglish.Text(), QString(), nullptr);
    const QList<TLanguageInfo>& Listed = FCatalogue.LanguageList();
    if (!Listed.isEmpty()) {
        AddLanguageItem(TLanguages::AutomaticCode, sAutodetect.Text(), QString(), nullptr);
        AddSeparatorItem();
    }
    for (const TLanguageInfo& Info : Listed)
        AddLanguageItem(Info.Code, TLanguages::GetLanguageCaption(Info), Info.FlagFileName, ImageList);
    // Tested while building, so a handler installed afterwards adds no item.
    if (FCatalogue.OnHowToTranslate()) {
        AddSeparatorItem();
        AddCommandItem(sHowToTranslate.Text(), &TLanguageMenu::HowToTranslateClick);
    }
}

QAction* TLanguageMenu::AddLanguageItem(const QString& Code, const QString& Caption, const QString& FlagFileName,
                                        TImageList* ImageList)
{
    auto* Item = new QAction(Caption, FParentItem);
    // Taken before the append, so it equals the position the code gets. Separators and commands
    // take no index: with two listed languages English is 0, automatic 1 and the languages 2 and
    // 3.
    Item->setData(int(FItemCodes.size()));
    FItemCodes.append(Code);
    QObject::connect(Item, &QAction::triggered, this, [this, Item] { LanguageItemClick(Item); });
    // Before Initialize the setting counts as empty, that is AUTOMATIC.
    const QString Setting = FCatalogue.LanguageCode().isEmpty() ? TLanguages::AutomaticCode : FCatalogue.LanguageCode();
    // The item of the current setting gets a check mark in place of its flag; the others stay
    // uncheckable, so a click cannot mark them.
    if (SameText(Code, Setting)) {
        Item->setCheckable(true);
        Item->setChecked(true);
    } else if (!FlagFileName.isEmpty() && QFileInfo::exists(FlagFileName)) {
        SetItemFlag(Item, FlagFileName, ImageList);
    }
    FParentItem->addAction(Item);
    return Item;
}

QAction* TLanguageMenu::AddSeparatorItem()
{
    return FParentItem->addSeparator();
}

QAction* TLanguageMenu::AddCommandItem(const QString& Caption, void (TLanguageMenu::*ClickHandler)(QObject*))
{
    auto* Item = new QAction(Caption, FParentItem);
    // The handler is a member pointer, called on this object with the item as its sender.
    QObject::connect(Item, &QAction::triggered, this, [this, Item, ClickHandler] { (this->*ClickHandler)(Item); });
    FParentItem->addAction(Item);
    return Item;
}

void TLanguageMenu::SetItemFlag(QAction* Item, const QString& FlagFileName, TImageList* ImageList)
{
    // An unreadable flag leaves the item without a picture; so does one that is no regular file,
    // as the picture reader would wait forever on a named pipe.
    QImage FlagPicture;
    if (QFileInfo(FlagFileName).isFile() && FlagPicture.load(FlagFileName)) {
        // Each call adds another picture to the list, even for a flag file loaded before.
        if (ImageList)
            Item->setIcon(ImageList->Icon(ImageList->Add(FlagPicture)));
        else
            Item->setIcon(QIcon(QPixmap::fromImage(FlagPicture)));
    }
}

void TLanguageMenu::LanguageItemClick(QObject* Sender)
{
    auto* Item = qobject_cast<QAction*>(Sender);
    if (!Item)
        return;
    // The mark shows the language in force since start-up; a click must not take it away.
    if (Item->isCheckable())
        Item->setChecked(true);
    // The index is checked against the list before use, and without a selection handler the click
    // has no further effect.
    const int Index = Item->data().toInt();
    if (FCatalogue.OnLanguageSelected() && Index >= 0 && Index < FItemCodes.size())
        FCatalogue.OnLanguageSelected()(FItemCodes[Index]);
}

void TLanguageMenu::HowToTranslateClick(QObject* Sender)
{
    // Asked again at the click, since the handler may have been removed after Build.
    if (FCatalogue.OnHowToTranslate())
        FCatalogue.OnHowToTranslate()(Sender);
}

TLanguageMenu* BuildLanguageMenu(TLanguages& Catalogue, QMenu* ParentItem, TImageList* ImageList)
{
    // ParentItem owns the result, so the caller need not keep or delete it.
    auto* Menu = new TLanguageMenu(Catalogue, ParentItem);
    Menu->Build(ImageList);
    return Menu;
}
