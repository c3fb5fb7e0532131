#pragma once
// The object information window: text lines about the object under the
// pointer above a picture of its electrical content. The canvas fills it on
// every mouse move while it is shown; it never looks for objects itself.
#include "model/ObjectInfo.h"
#include "platform/paint/PainterSurface.h"

#include <QDockWidget>
#include <functional>

class QAction;
class QMenu;
class QPlainTextEdit;
class QSplitter;
namespace forms {
class ProgramServices;
}

class TObjectInfo : public QDockWidget {
    Q_OBJECT

public:
    explicit TObjectInfo(forms::ProgramServices* form = nullptr, QWidget* parent = nullptr);
    ~TObjectInfo() override;

    QPlainTextEdit* Memo1 = nullptr;
    QSplitter* Splitter1 = nullptr;
    QWidget* PBox = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Font1 = nullptr;
    // The off-screen picture, the size of PBox after each paint.
    PainterSurface Picture;
    // What is shown: the lines and the data of the picture (a copy).
    ObjectInfoContent Content;

    // Draws a circuit's lines into the picture (the circuit picture); unset,
    // circuits show as an empty picture.
    static std::function<void(DrawSurface& s, const TextList& lines, int width, int height,
                              bool refPlaneLabel)>
        DrawCircuit;
    // Reads an equivalent's figures; unset, equivalents say only "Computed".
    static std::function<bool(const std::string& file, EquivalentSummary& summary)> ReadEquivalent;

    // Replaces the lines and the picture.
    void ShowContent(const ObjectInfoContent& content);
    void Font1Click();
    // Paints the picture into the off-screen bitmap at PBox's size.
    void PaintPicture();

signals:
    // The window was shown: its owner fills it from the model as it is now.
    void Shown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void WriteFont() const;
    // The text keeps room for a few lines of its font, whatever the dock is
    // given: its window never shrinks to one line cut in half.
    void KeepLinesOfText();
    forms::ProgramServices* form_ = nullptr;
};
