#pragma once

#include <QString>

class QWidget;
struct SkinTheme;

// Applies the current colour theme (skin/skin.txt of the data folder) to a
// window: its palette, buttons, fields and the skinned labels (objectName
// starting with "SkinLabel").  A missing or unusable skin gives the default
// theme; the window always opens.  The theme name read is kept in the
// window's "skinName" property.
void ApplyWindowSkin(QWidget *window);
void ApplyWindowSkin(QWidget *window, const QString &dataFolder);
void ApplySkinTheme(QWidget *window, const SkinTheme &theme, const QString &themeName);
