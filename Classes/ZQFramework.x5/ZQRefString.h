// A text as an engine object, for callbacks that pass one engine object (SelCallFuncO): a dialog
// hands its opener the unique name of the button that closed it this way.
#pragma once

#include <string>

#include "engine/ref.h"

class ZQRefString : public engine::Ref {
 public:
  // Auto-released.
  static ZQRefString* create(const std::string& text);
  const std::string& getString() const { return text_; }

 private:
  explicit ZQRefString(std::string text) : text_(std::move(text)) {}
  std::string text_;
};
