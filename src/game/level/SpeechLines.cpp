/*
 * Describes both structs to the engine's field reader, through which load() turns a JSON document
 * into SpeechLines, or into nothing when it is absent or does not read.
 */
#include "game/level/SpeechLines.h"

#include "engine/core/DataLoader.h"

PH_STRUCT_DESCRIBE(SpeechLine) {
    b.field("file", &SpeechLine::file);
    b.field("speaker", &SpeechLine::speaker);
    b.field("text", &SpeechLine::text);
}

PH_STRUCT_DESCRIBE(SpeechLines) {
    b.field("lines", &SpeechLines::lines);
}

std::optional<SpeechLines> SpeechLines::load(engine::DataLoader& loader, std::string_view path,
                                             std::vector<engine::DataError>& errors) {
    const nlohmann::json* doc = loader.document(path, errors);
    if (!doc) return std::nullopt;
    std::vector<engine::RefFixup> fixups;
    engine::LoadContext ctx(errors, fixups);
    // The path carries no extension, so it is added for naming the file in reported mistakes.
    ctx.file = std::string(path) + ".json";
    SpeechLines out;
    if (!engine::FieldCodec<SpeechLines>::read(*doc, engine::JsonPointer(), ctx, out))
        return std::nullopt;
    return out;
}
