#pragma once
// The frame and side-panel buttons of the 3D views, for both programs' views.
#include "platform/forms/Text.h"

#include <QString>
#include <QStyle>

class QToolButton;
class QWidget;
class TDraw3D;

namespace view3dtools {

// Makes `window` a stay-on-top window filled by its drawing "Draw3D1", which it
// returns, with the given perspective.
TDraw3D* ViewWindow(QWidget& window, int perspective);

// A flat tool button with its hint, showing `icon` or else `text`.
QToolButton* PanelButton(QWidget* parent, const char* name, const forms::Text& hint,
                         const QString& text, QStyle::StandardPixmap icon = QStyle::SP_CustomBase);
// A toggle with its caption as text, as wide as the panel.
QToolButton* PanelToggle(QWidget* parent, const char* name, const forms::Text& caption,
                         const forms::Text& hint, bool down);

} // namespace view3dtools
