#pragma once
// XReanimator: the object registry, which brings objects back to life from streams.
//
// An object record is the object's four-character class code (an unsigned 32-bit value in the
// stream's byte order, so a swapping stream reads it correctly) followed by the object's own
// data. The registry maps each class code to a creator (ClassCreatorFunctor) that builds an
// object of that class from the stream with the class's stream constructor; the object reads
// its data itself. Panes read their child panes this way, so whole window layouts come out of
// one resource.
//
// A record that breaks off (the stream ends inside it) yields no object, and whatever had been
// built of it is deleted; that is a damaged resource, not a programming error. A class code
// that nothing registered is a programming error and throws XDomainException.
//
// The stock pane and control classes live in layers above this one, so each of those layers
// installs the creator of its stock classes (SetStandardCreator); RegisterStandardClasses, which
// the application runs once at start-up, then registers whichever are installed, in the order
// of kStandardClassCodes.
//
// One registry exists, made on first use; it owns its creators. Main thread only.

#include "framework/core/XSortedMap.h"
#include "framework/core/XStreamable.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class XInStream;
class XOutStream;

class ClassCreatorFunctor {
public:
    virtual ~ClassCreatorFunctor() = default;
    // A new object read from the stream; a null stream makes one with the class's defaults.
    virtual std::unique_ptr<XStreamable> Create(XInStream *stream) = 0;
};

// The creator of a class whose stream constructor takes an XInStream pointer.
template <class T> class ZCreatorFunctor final : public ClassCreatorFunctor {
public:
    std::unique_ptr<XStreamable> Create(XInStream *stream) override {
        return std::make_unique<T>(stream);
    }
};

class XReanimator {
public:
    using CreatorMaker = std::unique_ptr<ClassCreatorFunctor> (*)();

    // The stock classes, in the order RegisterStandardClasses registers them.
    static constexpr std::array<uint32_t, 18> kStandardClassCodes = {
        MakeFourCharCode("AMov"), MakeFourCharCode("Butn"), MakeFourCharCode("CkBx"),
        MakeFourCharCode("LarP"), MakeFourCharCode("MovP"), MakeFourCharCode("Pane"),
        MakeFourCharCode("PnDg"), MakeFourCharCode("PxPn"), MakeFourCharCode("Pbtn"),
        MakeFourCharCode("Rbtn"), MakeFourCharCode("RptB"), MakeFourCharCode("Sldr"),
        MakeFourCharCode("STxt"), MakeFourCharCode("StLb"), MakeFourCharCode("MBar"),
        MakeFourCharCode("MSld"), MakeFourCharCode("WBar"), MakeFourCharCode("WSld")};

    XReanimator(const XReanimator &) = delete;
    XReanimator &operator=(const XReanimator &) = delete;
    virtual ~XReanimator();

    static XReanimator &Get();

    // Adds the pair; the registry takes the creator. An id registered twice has two entries,
    // and which one a lookup finds is not defined.
    void RegisterClass(uint32_t classCode, std::unique_ptr<ClassCreatorFunctor> creator);
    bool IsRegistered(uint32_t classCode) const;
    // The new object of the class; XDomainException when the code is not registered.
    std::unique_ptr<XStreamable> CreateObject(uint32_t classCode, XInStream *stream = nullptr);

    // One record from the stream's position; none when the stream ends inside it.
    std::unique_ptr<XStreamable> ReadObject(XInStream &stream);
    // One record from the start of a resource (which begins with the stream header).
    std::unique_ptr<XStreamable> ReadObjectFromResource(uint32_t type, int32_t id);
    // Lets an existing object read its data (no class code is read). A stream that ends early
    // just ends the read: what was read stays.
    void ReadInto(XInStream &stream, XStreamable &object);
    void ReadInto(uint32_t type, int32_t id, XStreamable &object);
    // The class code, then the object's data.
    void WriteObject(XOutStream &stream, const XStreamable &object);

    // Registers the stock classes whose creators are installed (see above) and that are not
    // registered yet.
    void RegisterStandardClasses();
    // Installs the maker of a stock class's creator (null removes it); a code that is not
    // among kStandardClassCodes is refused with XDomainException.
    static void SetStandardCreator(uint32_t classCode, CreatorMaker maker);

private:
    XReanimator();

    XSortedMap<uint32_t, ClassCreatorFunctor *> registry_;
    std::vector<std::unique_ptr<ClassCreatorFunctor>> creators_;
};
