#include "framework/core/XReanimator.h"

#include "framework/core/FourCharCode.h"
#include "framework/core/XException.h"
#include "framework/core/XInHandleStream.h"
#include "framework/core/XOutStream.h"
#include "framework/core/XString.h"

#include <string>

namespace {

std::array<XReanimator::CreatorMaker, XReanimator::kStandardClassCodes.size()> gStandardMakers{};

int StandardIndex(uint32_t classCode) {
    for (size_t i = 0; i < XReanimator::kStandardClassCodes.size(); ++i) {
        if (XReanimator::kStandardClassCodes[i] == classCode) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Runs a record operation and stops it quietly where the stream ran out of data: a file stream
// reports its end with CFileException, a memory stream with XRangeException. Anything else (an
// unregistered class code, memory) goes on to the caller. Answers whether it ran to the end.
template <class F> bool StopAtEndOfData(F &&operation) {
    try {
        operation();
        return true;
    } catch (const CFileException &) {
    } catch (const XRangeException &) {
    }
    return false;
}

} // namespace

XReanimator::XReanimator() = default;
XReanimator::~XReanimator() = default;

XReanimator &XReanimator::Get() {
    static XReanimator registry;
    return registry;
}

void XReanimator::RegisterClass(uint32_t classCode, std::unique_ptr<ClassCreatorFunctor> creator) {
    if (!creator) {
        return;
    }
    registry_.Insert(classCode, creator.get());
    creators_.push_back(std::move(creator));
}

bool XReanimator::IsRegistered(uint32_t classCode) const {
    return registry_.Find(classCode) != nullptr;
}

std::unique_ptr<XStreamable> XReanimator::CreateObject(uint32_t classCode, XInStream *stream) {
    ClassCreatorFunctor *const *creator = registry_.Find(classCode);
    if (creator == nullptr) {
        throw XDomainException(std::string("No class is registered under the code '") +
                               FourCharCodeToText(classCode) + "'.");
    }
    return (*creator)->Create(stream);
}

std::unique_ptr<XStreamable> XReanimator::ReadObject(XInStream &stream) {
    std::unique_ptr<XStreamable> object;
    StopAtEndOfData([&] {
        const uint32_t classCode = stream.ReadULong();
        object = CreateObject(classCode, &stream);
    });
    // A record that broke off leaves `object` null: the partly built object never left
    // CreateObject, so it is already gone.
    return object;
}

std::unique_ptr<XStreamable> XReanimator::ReadObjectFromResource(uint32_t type, int32_t id) {
    XInHandleStream stream(type, id, 0, false);
    return ReadObject(stream);
}

void XReanimator::ReadInto(XInStream &stream, XStreamable &object) {
    StopAtEndOfData([&] { object.ReadFrom(stream); });
}

void XReanimator::ReadInto(uint32_t type, int32_t id, XStreamable &object) {
    XInHandleStream stream(type, id, 0, false);
    ReadInto(stream, object);
}

void XReanimator::WriteObject(XOutStream &stream, const XStreamable &object) {
    try {
        stream.WriteULong(object.GetClassCode());
        object.WriteTo(stream);
    } catch (const CFileException &) {
    }
}

void XReanimator::RegisterStandardClasses() {
    for (size_t i = 0; i < kStandardClassCodes.size(); ++i) {
        // A second start-up in one process finds its classes already there.
        if (gStandardMakers[i] != nullptr && !IsRegistered(kStandardClassCodes[i])) {
            RegisterClass(kStandardClassCodes[i], gStandardMakers[i]());
        }
    }
}

void XReanimator::SetStandardCreator(uint32_t classCode, CreatorMaker maker) {
    const int index = StandardIndex(classCode);
    if (index < 0) {
        throw XDomainException(std::string("'") + FourCharCodeToText(classCode) +
                               "' is not one of the stock classes.");
    }
    gStandardMakers[static_cast<size_t>(index)] = maker;
}
