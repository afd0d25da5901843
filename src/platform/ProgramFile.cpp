/*
 * Compares the start of an ELF header with constants chosen at compile time for the processor,
 * word size and byte order of this build.
 */
#include "platform/ProgramFile.h"

#include <cstring>
#include <elf.h>

namespace {

#if defined(__x86_64__)
constexpr quint16 Machine = EM_X86_64;
#elif defined(__aarch64__)
constexpr quint16 Machine = EM_AARCH64;
#elif defined(__i386__)
constexpr quint16 Machine = EM_386;
#elif defined(__arm__)
constexpr quint16 Machine = EM_ARM;
#else
#error "the program header of this processor is not known"
#endif
constexpr unsigned char WordClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
constexpr unsigned char ByteOrder = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? ELFDATA2LSB : ELFDATA2MSB;

} // namespace

bool IsProgramOfThisPlatform(const QByteArray& head)
{
    // The length is tested first because the reads below go up to byte 19, the second byte of the
    // machine field.
    if (head.size() < 20 || std::memcmp(head.constData(), ELFMAG, SELFMAG) != 0) return false;
    if (quint8(head[EI_CLASS]) != WordClass || quint8(head[EI_DATA]) != ByteOrder || quint8(head[EI_VERSION]) != EV_CURRENT)
        return false;
    // e_type and e_machine follow the 16 identification bytes, in the file's (this machine's) order.
    quint16 type = 0, machine = 0;
    // No byte swap is needed, since a file of the other byte order has already been turned away.
    std::memcpy(&type, head.constData() + 16, 2);
    std::memcpy(&machine, head.constData() + 18, 2);
    return (type == ET_EXEC || type == ET_DYN) && machine == Machine;
}
