#pragma once
// A code page set for the process that does not exist is refused with a message: replacing it by
// another one would let the editor judge and write texts in an encoding the user did not choose.
#include <string>

class Lang;

namespace ui {
class MessageService;
}

namespace app {

// unusableSetting: the refused value, empty when the code page is usable. True when it is empty;
// otherwise shows the message naming the value and answers false, and the editor ends.
bool acceptCodePageSetting(const std::string& unusableSetting, const Lang& lang, ui::MessageService& messages);

}  // namespace app
