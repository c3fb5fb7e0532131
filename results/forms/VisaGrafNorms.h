#pragma once
// The norms window of a plot window: a read-only text of every curve's
// summary numbers, written by the plot window's norms command.
#include <QWidget>

class QTextEdit;

class TVisaGrafNorms : public QWidget {
    Q_OBJECT
public:
    explicit TVisaGrafNorms(QWidget* owner);

    QTextEdit* Memo1;
};
