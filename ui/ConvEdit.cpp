/*
 * Shows numbers in a line edit. SetValue formats a value with the stored format, precision, digits
 * and decimal separator, and turns the Windows-1252 result into a QString. ShowModel copies those
 * settings from a NumericEdit and rewrites the text only when it differs. Each application of the
 * alignment is counted.
 */
#include "ui/ConvEdit.h"

#include "data/CodePages.h"

namespace zelk {

// The constructor applies the default left alignment once, so AlignmentChanges starts at 1.
TConvEdit::TConvEdit(QWidget* parent) : QLineEdit(parent) { ApplyAlignment(); }

void TConvEdit::SetAlignment(zelk::Alignment alignment) {
    if (alignment == alignment_) return;
    alignment_ = alignment;
    ApplyAlignment();
}

void TConvEdit::ApplyAlignment() {
    Qt::Alignment horizontal = Qt::AlignLeft;
    switch (alignment_) {
    case zelk::Alignment::LeftJustify: horizontal = Qt::AlignLeft; break;
    case zelk::Alignment::RightJustify: horizontal = Qt::AlignRight; break;
    case zelk::Alignment::Center: horizontal = Qt::AlignHCenter; break;
    }
    setAlignment(horizontal | Qt::AlignVCenter);
    ++alignmentChanges_;
}

void TConvEdit::SetValue(long double value) {
    ShowText(QString::fromStdString(AnsiToUtf8(FloatToStrF(value, format_, precision_, digits_, decimalSeparator_))));
}

void TConvEdit::ShowText(const QString& text) {
    setText(text);
    // A set text shows from its start; QLineEdit would put the cursor, and the view, at its end.
    setCursorPosition(0);
}

void TConvEdit::ShowModel(const NumericEdit& model) {
    digits_ = model.Digits;
    precision_ = model.Precision;
    format_ = model.Format;
    SetAlignment(model.Alignment);
    const QString shown = QString::fromStdString(AnsiToUtf8(model.Text));
    if (text() != shown) ShowText(shown);
}

}  // namespace zelk
