/*
 * Builds a separate top-level window filled edge to edge by one read-only, fixed-pitch text box,
 * so that labels and numbers padded with spaces line up in columns. Long lines are not wrapped,
 * which would break those columns.
 */
#include "results/forms/VisaGrafNorms.h"

#include "platform/forms/Kit.h"

#include <QFont>
#include <QTextEdit>
#include <QVBoxLayout>

TVisaGrafNorms::TVisaGrafNorms(QWidget* owner) : QWidget(owner, Qt::Window) {
    setObjectName("VisaGrafNorms");
    setWindowTitle(forms::Tr("Norms", "Normer"));
    Memo1 = forms::Named(new QTextEdit(this), "Memo1");
    Memo1->setReadOnly(true);
    Memo1->setLineWrapMode(QTextEdit::NoWrap);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(13);
    Memo1->setFont(font);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Memo1);
    // Room for the 29-character labels and a value of 15 digits.
    const QFontMetrics metrics(font);
    // The width is 62 digit widths of the font and the height 24 text lines.
    resize(metrics.horizontalAdvance(QString(62, QLatin1Char('0'))), metrics.height() * 24);
}
