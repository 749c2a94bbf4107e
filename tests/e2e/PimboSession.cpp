#include "PimboSession.h"

#include <fstream>
#include <sstream>

std::string PimboSession::Log() const {
  std::ifstream in(x_.StderrPath());
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}
