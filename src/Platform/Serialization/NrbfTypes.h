// The enumerations of the MS-NRBF format (the .NET binary formatter's object-graph format):
// record types, member binary types, primitive types and array shapes, with their wire values.
// Plain data only; the reader, the writer and the graph types build on it.
#pragma once

#include <cstddef>
#include <cstdint>

enum class NrbfRecordType : uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

// How a member's (or an array element's) type is described in class metadata.
enum class NrbfBinaryType : uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class NrbfPrimitiveType : uint8_t {
    None = 0, // not a primitive (placeholder in member types of other binary types)
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

enum class NrbfArrayType : uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

// True for the primitive types a member or array element may have (not None, Null, String).
[[nodiscard]] bool NrbfIsValuePrimitive(NrbfPrimitiveType type);
// Bytes on the wire of a fixed-size primitive; 0 for Char and Decimal, whose size varies.
[[nodiscard]] std::size_t NrbfPrimitiveSize(NrbfPrimitiveType type);
[[nodiscard]] const char* NrbfPrimitiveName(NrbfPrimitiveType type);
[[nodiscard]] bool NrbfIsSignedPrimitive(NrbfPrimitiveType type);   // SByte, Int16..Int64, TimeSpan
[[nodiscard]] bool NrbfIsUnsignedPrimitive(NrbfPrimitiveType type); // Byte, UInt16..UInt64, Char, DateTime
