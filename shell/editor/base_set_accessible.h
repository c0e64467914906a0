#pragma once
// What assistive technology is told of the 大底 box (BaseSetEditor): an
// editable, multi-line text, its value, and its text, caret and selection
// through Qt's text interface (screen readers on Linux read a text only
// through that). A text of megabytes is offered by its head, cut between
// characters, with LF line breaks; offsets are in UTF-16 units of that head.

namespace numsieve::shell {

// Makes Qt's accessibility ask here for every BaseSetEditor. Once per
// program, however often it is called.
void install_base_set_accessible();

}  // namespace numsieve::shell
