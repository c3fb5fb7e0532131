#include "solver/shell/ShowPower.h"

#include <QFontDatabase>
#include <QLocale>
#include <QTextEdit>
#include <QVBoxLayout>

TShowPower::TShowPower(QWidget* parent) : Form(parent) {
    setObjectName("ShowPower");
    SetCaption("Power budget");
    RichEdit1 = new QTextEdit(this);
    RichEdit1->setObjectName("RichEdit1");
    RichEdit1->setReadOnly(true);
    RichEdit1->setLineWrapMode(QTextEdit::NoWrap);
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(10);
    RichEdit1->setFont(font);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RichEdit1);
}

void TShowPower::Heading() {
    RichEdit1->clear();
    RichEdit1->setFontWeight(QFont::Bold);
    RichEdit1->append(engine::PowerHeadingText);
    RichEdit1->setFontWeight(QFont::Normal);
    RichEdit1->append("");
}

void TShowPower::AddLine(const engine::PowerBudget& budget) {
    const QString mark = QLocale().decimalPoint();
    const char c = mark.size() == 1 && mark[0].unicode() < 128 ? mark[0].toLatin1() : '.';
    RichEdit1->setFontWeight(QFont::Normal);
    RichEdit1->append(QString::fromStdString(engine::FormatPowerLine(budget, c)));
}
