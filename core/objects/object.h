#pragma once

namespace core {

class TStream;

// The base of every type that a stream can hold as a framed object.
//
// Such a type loads itself in `explicit T(TStream&)` and writes the same fields in `Store`, each starting with its
// parent's. A loading constructor that meets nonsense calls `TStream::Reject` and returns; `TStream::Get` then destroys
// the object. `RegisterType` gives the type its number.
class TObject {
public:
    virtual ~TObject() = default;

    virtual void Store(TStream&) const {}

protected:
    TObject() = default;
    TObject(const TObject&) = default;
    TObject& operator=(const TObject&) = default;
};

}  // namespace core
