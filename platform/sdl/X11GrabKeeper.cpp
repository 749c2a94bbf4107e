// SPDX-License-Identifier: GPL-3.0-or-later
// SDL calls Xlib's release functions itself, with no way to be told not to. They are defined
// here as well: the program's own definitions come first when the dynamic linker binds SDL's
// calls, and pass each call on to Xlib's unless the display's grabs are being kept.
#include "X11GrabKeeper.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <string>

#include "X11DisplayData.h"

namespace {

using Release = int (*)(Display*, Time);

// What marks a display whose grabs are kept: each keeper ties itself to it.
int Keeper(XExtData*) { return 0; }

bool Kept(Display* display) { return display && X11DisplayData::Find(display, &Keeper); }

Release Xlib(const char* name) { return reinterpret_cast<Release>(dlsym(RTLD_NEXT, name)); }

int Pass(Release xlib, Display* display, Time time) {
  if (Kept(display)) return 1;
  return xlib ? xlib(display, time) : 0;
}

std::size_t SymbolIndex(ElfW(Xword) info) {
#if __ELF_NATIVE_CLASS == 64
  return ELF64_R_SYM(info);
#else
  return ELF32_R_SYM(info);
#endif
}

// Looks through the relocations of the shared object named `Object` for one naming `Symbol`:
// what the object takes from the dynamic linker by that name.
struct Import {
  const char* Object;
  const char* Symbol;
  bool Found = false;
};

int LookForImport(dl_phdr_info* object, std::size_t, void* data) {
  auto& import = *static_cast<Import*>(data);
  if (!object->dlpi_name || std::strcmp(object->dlpi_name, import.Object) != 0) return 0;
  const ElfW(Addr) base = object->dlpi_addr;
  // The loader may have made the dynamic table's addresses absolute already, or not.
  auto at = [base](ElfW(Addr) address) { return address < base ? address + base : address; };
  // A table of relocations, found through the dynamic table's tags for its start and size.
  struct Table {
    ElfW(Sxword) StartTag, SizeTag;
    std::size_t EntrySize = 0;
    ElfW(Addr) Start = 0;
    std::size_t Size = 0;
  };
  for (int i = 0; i < object->dlpi_phnum; ++i) {
    const ElfW(Phdr)& header = object->dlpi_phdr[i];
    if (header.p_type != PT_DYNAMIC) continue;
    const ElfW(Sym)* symbols = nullptr;
    const char* names = nullptr;
    // The calls' table holds entries of either kind, which another tag tells.
    Table tables[] = {{DT_RELA, DT_RELASZ, sizeof(ElfW(Rela))},
                      {DT_REL, DT_RELSZ, sizeof(ElfW(Rel))},
                      {DT_JMPREL, DT_PLTRELSZ, sizeof(ElfW(Rela))}};
    Table& calls = tables[2];
    for (auto* d = reinterpret_cast<const ElfW(Dyn)*>(base + header.p_vaddr); d->d_tag != DT_NULL;
         ++d) {
      const ElfW(Addr) value = d->d_un.d_ptr;
      if (d->d_tag == DT_SYMTAB) symbols = reinterpret_cast<const ElfW(Sym)*>(at(value));
      if (d->d_tag == DT_STRTAB) names = reinterpret_cast<const char*>(at(value));
      if (d->d_tag == DT_PLTREL && value == DT_REL) calls.EntrySize = sizeof(ElfW(Rel));
      for (Table& table : tables) {
        if (d->d_tag == table.StartTag) table.Start = at(value);
        if (d->d_tag == table.SizeTag) table.Size = value;
      }
    }
    if (!symbols || !names) return 1;
    for (const Table& table : tables) {
      for (std::size_t n = 0; table.Start && n < table.Size / table.EntrySize; ++n) {
        // Both kinds of entry start with the place and the symbol's index.
        const auto* entry = reinterpret_cast<const ElfW(Rel)*>(table.Start + n * table.EntrySize);
        const std::size_t index = SymbolIndex(entry->r_info);
        if (index && std::strcmp(names + symbols[index].st_name, import.Symbol) == 0) {
          import.Found = true;
          return 1;
        }
      }
    }
    return 1;
  }
  return 0;
}

}  // namespace

extern "C" int XUngrabKeyboard(Display* display, Time time) {
  static const Release xlib = Xlib("XUngrabKeyboard");
  return Pass(xlib, display, time);
}

extern "C" int XUngrabPointer(Display* display, Time time) {
  static const Release xlib = Xlib("XUngrabPointer");
  return Pass(xlib, display, time);
}

bool X11GrabKeeper::StandsInForSdl() {
  Dl_info sdl{};
  if (!dladdr(reinterpret_cast<void*>(&SDL_Init), &sdl) || !sdl.dli_fname) return false;
  for (const auto& [name, ours] : {std::pair{"XUngrabKeyboard", &XUngrabKeyboard},
                                   std::pair{"XUngrabPointer", &XUngrabPointer}}) {
    if (dlsym(RTLD_DEFAULT, name) != reinterpret_cast<void*>(ours)) return false;
    Import import{sdl.dli_fname, name};
    dl_iterate_phdr(&LookForImport, &import);
    if (!import.Found) return false;
  }
  return true;
}

X11GrabKeeper::X11GrabKeeper(Display* display)
    : display_(display), mark_(std::make_unique<X11DisplayData>(display, &Keeper, this)) {}

X11GrabKeeper::~X11GrabKeeper() {
  mark_.reset();
  if (Kept(display_)) return;
  XUngrabPointer(display_, CurrentTime);
  XUngrabKeyboard(display_, CurrentTime);
  XFlush(display_);
}
