// Bold symbols used on the tile faces (and a few reused by the UI icons).
// Each symbol fits the unit box [-1, 1]^2 in y-up shape space.
#pragma once

#include <string_view>

#include "geom.hpp"

namespace ag {

enum class Symbol {
  Circle,
  Square,
  Triangle,
  Diamond,
  Star,
  Heart,
  Hexagon,
  Plus,
  Moon,
  Ring,
  Arrow,
  Bolt,
  Drop,
  Flower,
  Spade,
  House,
  Bell,
  Note,
  Sun,
  Key,
};

struct SymbolArt {
  Sdf body;
  Sdf accent;  // optional second-colour detail drawn over the body
};

SymbolArt symbol_art(Symbol s);
std::string_view symbol_name(Symbol s);

// Pieces shared with the icon set.
Sdf heart_shape();
Sdf house_shape();
Sdf note_shape();

}  // namespace ag
