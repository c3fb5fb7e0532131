/*
 * Builds the shared parts of the 3D view windows: the frame with its drawing, and the tool
 * buttons. PanelToggle takes its button from PanelButton and then makes it checkable, text-only
 * and stretching in width.
 */
#include "canvas/tools3d/PanelButtons.h"

#include "platform/chart/Draw3D.h"
#include "platform/forms/Kit.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace view3dtools {

TDraw3D* ViewWindow(QWidget& window, int perspective) {
    // Qt hides a visible window when its flags change, so this belongs before the window is shown.
    window.setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint);
    auto* outer = new QVBoxLayout(&window);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* draw = forms::Named(new TDraw3D(&window), "Draw3D1");
    draw->Options.Perspective = perspective;
    outer->addWidget(draw);
    return draw;
}

QToolButton* PanelButton(QWidget* parent, const char* name, const forms::Text& hint,
                         const QString& text, QStyle::StandardPixmap icon) {
    auto* b = forms::Make<QToolButton>(parent, name);
    b->setToolTip(hint.q());
    b->setStatusTip(hint.q());
    b->setAutoRaise(true);
    // SP_CustomBase is the default argument and stands for "no icon". With a real icon the style
    // comes from parent, which must then not be null.
    if (icon != QStyle::SP_CustomBase)
        b->setIcon(parent->style()->standardIcon(icon));
    else
        b->setText(text);
    return b;
}

QToolButton* PanelToggle(QWidget* parent, const char* name, const forms::Text& caption,
                         const forms::Text& hint, bool down) {
    QToolButton* b = PanelButton(parent, name, hint, caption.q());
    b->setCheckable(true);
    b->setChecked(down);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return b;
}

} // namespace view3dtools
