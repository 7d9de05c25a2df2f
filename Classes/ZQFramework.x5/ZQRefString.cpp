/*
 * Wraps a text in an auto-released object; keeping it needs a retain.
 */
#include "ZQFramework.x5/ZQRefString.h"

ZQRefString* ZQRefString::create(const std::string& text) {
  auto* string = new ZQRefString(text);
  string->autorelease();
  return string;
}
