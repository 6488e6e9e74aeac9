// SPDX-License-Identifier: GPL-3.0-or-later
// The Language menu of the catalogue: its items, their flags and clicks. Part of the window
// library; the catalogue and the start-up choice are in uLanguages.cpp.
#include "i18n/uLanguages.h"

#include "i18n/uImageList.h"
#include "base/uTextUtils.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QPixmap>

void TLanguages::BuildLanguageMenu(QMenu* ParentItem, TImageList* ImageList)
{
    AddLanguageItem(ParentItem, DefaultCode, sOriginalEnglish.Text(), QString(), nullptr);
    if (!FLanguageList.isEmpty()) {
        AddLanguageItem(ParentItem, AutomaticCode, sAutodetect.Text(), QString(), nullptr);
        AddSeparatorItem(ParentItem);
    }
    for (const TLanguageInfo& Info : std::as_const(FLanguageList))
        AddLanguageItem(ParentItem, Info.Code, GetLanguageCaption(Info), Info.FlagFileName, ImageList);
    if (FOnHowToTranslate) {
        AddSeparatorItem(ParentItem);
        AddCommandItem(ParentItem, sHowToTranslate.Text(), &TLanguages::HowToTranslateClick);
    }
}

QAction* TLanguages::AddLanguageItem(QMenu* ParentItem, const QString& Code, const QString& Caption,
                                     const QString& FlagFileName, TImageList* ImageList)
{
    auto* Item = new QAction(Caption, ParentItem);
    Item->setData(int(FItemCodes.size()));
    FItemCodes.append(Code);
    QObject::connect(Item, &QAction::triggered, Item, [this, Item] { LanguageItemClick(Item); });
    // Before Initialize the setting counts as empty, that is AUTOMATIC.
    const QString Setting = FLanguageCode.isEmpty() ? AutomaticCode : FLanguageCode;
    if (SameText(Code, Setting)) {
        Item->setCheckable(true);
        Item->setChecked(true);
    } else if (!FlagFileName.isEmpty() && QFileInfo::exists(FlagFileName)) {
        SetItemFlag(Item, FlagFileName, ImageList);
    }
    ParentItem->addAction(Item);
    return Item;
}

QAction* TLanguages::AddSeparatorItem(QMenu* ParentItem)
{
    return ParentItem->addSeparator();
}

QAction* TLanguages::AddCommandItem(QMenu* ParentItem, const QString& Caption,
                                    void (TLanguages::*ClickHandler)(QObject*))
{
    auto* Item = new QAction(Caption, ParentItem);
    QObject::connect(Item, &QAction::triggered, Item, [this, Item, ClickHandler] { (this->*ClickHandler)(Item); });
    ParentItem->addAction(Item);
    return Item;
}

void TLanguages::SetItemFlag(QAction* Item, const QString& FlagFileName, TImageList* ImageList)
{
    // An unreadable flag leaves the item without a picture; so does one that is no regular file,
    // as the picture reader would wait forever on a named pipe.
    QImage FlagPicture;
    if (QFileInfo(FlagFileName).isFile() && FlagPicture.load(FlagFileName)) {
        if (ImageList)
            Item->setIcon(ImageList->Icon(ImageList->Add(FlagPicture)));
        else
            Item->setIcon(QIcon(QPixmap::fromImage(FlagPicture)));
    }
}

void TLanguages::LanguageItemClick(QObject* Sender)
{
    auto* Item = qobject_cast<QAction*>(Sender);
    if (!Item)
        return;
    // The mark shows the language in force since start-up; a click must not take it away.
    if (Item->isCheckable())
        Item->setChecked(true);
    const int Index = Item->data().toInt();
    if (FOnLanguageSelected && Index >= 0 && Index < FItemCodes.size())
        FOnLanguageSelected(FItemCodes[Index]);
}

void TLanguages::HowToTranslateClick(QObject* Sender)
{
    if (FOnHowToTranslate)
        FOnHowToTranslate(Sender);
}

