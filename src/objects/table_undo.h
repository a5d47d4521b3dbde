// The undo step of a change to a table: its record and the texts of all its
// cells as they were, put back through the page's place in its frame set.
#pragma once

#include <string>
#include <vector>

#include "model/undo.h"
#include "objects/table.h"

namespace tolvane {

class TYKAset;

class TableBackup : public TYKAbackup {
 public:
  // `path`: the table's index in its page, then the page's path.
  TableBackup(TYKAset& doc, std::vector<int> path, TableState state, std::string caption);
  std::unique_ptr<TYKAbackup> Restore(RestoreResult& result) override;

 private:
  TYKAset& doc_;
  TableState state_;
};

}  // namespace tolvane
