#pragma once
// The canvas's cursors: Qt's own shapes where one says the same, otherwise
// small pictures drawn here, with the hot spot where the pointer acts.
#include "canvas/CanvasDrag.h"

#include <QCursor>

class QPainter;
class QRect;

const QCursor& CursorOf(CanvasCursor shape);
// The small picture of the object a cursor is about, drawn into `box`; the
// tool palette's buttons show the same pictures.
void DrawGlyph(QPainter& p, CanvasCursor shape, const QRect& box);
