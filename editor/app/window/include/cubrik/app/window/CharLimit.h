#pragma once
// A name field takes no more characters than the document keeps of it, counted as the document
// counts them (code points, so an emoji is one), rather than cutting the name later on save.
class QLineEdit;

namespace cubrik {

// Limits the field to `chars` characters: typing past them does nothing, and a paste keeps
// what fits.
void limitChars(QLineEdit* field, int chars);

}  // namespace cubrik
