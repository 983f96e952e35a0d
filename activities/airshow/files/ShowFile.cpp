/*
 * Turns a command list into a flat stream and back, for saved shows and for resources alike.
 * WriteCommand and ReadCommand share one field order, so they have to change together. A resource
 * is opened as a stream and then goes through ReadGameFile, so it meets the same test of the
 * magic.
 */
#include "activities/airshow/files/ShowFile.h"

#include "activities/airshow/engine/AGameCommandList.h"
#include "framework/core/FourCharCode.h"
#include "framework/core/XApplication.h"
#include "framework/core/XInHandleStream.h"
#include "framework/core/XInStream.h"
#include "framework/core/XOutStream.h"
#include "framework/core/XString.h"

namespace {

constexpr uint32_t kShowType = MakeFourCharCode("ASS ");

void WriteCommand(const AGameCommand &command, XOutStream &out) {
    for (int32_t plane = 0; plane < AGameCommand::kPlaneCount; ++plane) {
        out.WriteShort(command.IsPlane(plane) ? 1 : 0);
    }
    out.WriteUShort(static_cast<uint16_t>(command.GetKind()));
    out.WriteUShort(command.GetArg());
    out.WriteUShort(command.GetArg2());
}

AGameCommand ReadCommand(XInStream &in) {
    AGameCommand command;
    for (int32_t plane = 0; plane < AGameCommand::kPlaneCount; ++plane) {
        if (in.ReadShort() != 0) {
            command.AddPlane(plane);
        }
    }
    // An unknown kind becomes CmdNone instead of ending the read: 11 is kept, 12 is not. The
    // arguments are still read, so the next record starts at the right place.
    const uint16_t kind = in.ReadUShort();
    command.SetKind(kind < showfile::kFirstBadKind ? kind : uint32_t{AGameCommand::CmdNone});
    command.SetArg(in.ReadUShort());
    command.SetArg2(in.ReadUShort());
    return command;
}

} // namespace

void WriteGameFile(AGameCommandList &list, XOutStream &out) {
    // Next moves the list's own cursor, so without the rewind the commands before it would be left
    // out.
    list.Rewind();
    out.WriteLong(showfile::kMagic);
    while (const AGameCommand *command = list.Next()) {
        WriteCommand(*command, out);
    }
}

bool ReadGameFile(AGameCommandList &list, XInStream &in) {
    list.Clear();
    if (in.ReadLong() != showfile::kMagic) {
        return false;
    }
    // The end is tested only between records. A show without commands is just the magic and gives
    // an empty list and true.
    while (!in.AtEnd()) {
        list.Append(ReadCommand(in));
    }
    return true;
}

bool ReadGameResource(AGameCommandList &list, int32_t id) {
    XInHandleStream in(kShowType, id, 0, false);
    return ReadGameFile(list, in);
}

void TellNotAShow(XApplication *app) {
    if (app != nullptr) {
        app->ShowMessage(XString(showfile::kNotAShowMessage));
    }
}
