// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's Profiles menu: "Save as profile...", "Manage profiles..." and one item per
// profile of Profiles.ini, which lays that profile over the saved settings.
#pragma once

#include "generator/uGenerationParameters.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class QAction;
class QMenu;
class QWidget;
class TFormProfiles;
struct TSavedGeneration;

class TProfilesMenu : public QObject
{
    Q_OBJECT
public:
    TProfilesMenu(QMenu* Menu, QAction* SaveAs, QAction* Manage, QWidget* Window);

    // What "Save as profile..." saves: the parameters the window holds.
    std::function<TGenerationParameters()> CurrentParameters;
    // Puts a profile's keys and rules into the window's controls.
    std::function<void(const TSavedGeneration& Generation)> ShowProfile;

    // The profile items again, from the file; none when it cannot be read.
    void ListProfiles();

private:
    void SaveAsExecute();
    void ManageExecute();
    void ApplyProfile(const QString& Name);

    QMenu* FMenu;
    QWidget* FWindow;
    QList<QAction*> FItems;
    QPointer<TFormProfiles> FDialog;
};
