#pragma once

namespace comm {

// The phone book, from which a number is dialled; or, with `typeNumber`, a number typed to be dialled at once.
void PhoneBookDialog(bool typeNumber);

}  // namespace comm
