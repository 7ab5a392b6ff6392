/*
 * Caps a line edit at a number of characters rather than UTF-16 units. The field's maximum length
 * bounds the units at two per character, and a validator attached to the field cuts off whatever
 * goes past the character count.
 */
#include "cubrik/app/window/CharLimit.h"

#include <QLineEdit>
#include <QValidator>

namespace cubrik {
namespace {

class CharLimit : public QValidator {
public:
    CharLimit(int chars, QObject* parent) : QValidator(parent), chars_(chars) {}

    // Walks the first chars_ characters, counting a surrogate pair as two units. For example, with
    // a limit of 2 on "a😀b", units goes 1, then 3, and the text is cut to "a😀". The result is
    // always Acceptable: extra text is dropped, not refused, and the cursor is pulled back into
    // the kept text.
    State validate(QString& input, int& pos) const override {
        qsizetype units = 0;
        for (int n = 0; n < chars_ && units < input.size(); ++n)
            units += input[units].isHighSurrogate() && units + 1 < input.size() &&
                             input[units + 1].isLowSurrogate()
                         ? 2
                         : 1;
        if (units < input.size()) {
            input.truncate(units);
            pos = std::min(pos, int(units));
        }
        return Acceptable;
    }

private:
    int chars_;
};

}  // namespace

void limitChars(QLineEdit* field, int chars) {
    // Two UTF-16 units are the most a character takes; the validator counts characters.
    field->setMaxLength(2 * chars);
    field->setValidator(new CharLimit(chars, field));
}

}  // namespace cubrik
