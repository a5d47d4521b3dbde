/*
 * Spells a password's MD5 digest as letters A–P, two per byte, low half first; zero bytes count as
 * 1.
 */
#include "model/password.h"

#include "common/md5.h"

namespace tolvane {

std::string PasswordLetters(std::string_view password) {
  std::string letters;
  for (uint8_t b : Md5(password)) {
    b = b ? b : 1;
    letters += static_cast<char>('A' + (b & 0x0F));
    letters += static_cast<char>('A' + (b >> 4));
  }
  return letters;
}

}  // namespace tolvane
