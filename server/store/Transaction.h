#pragma once

#include "store/Statement.h"

namespace guideserver {

// Statements between construction and commit() take effect together; a
// transaction left without commit() is rolled back. The caller serialises
// transactions on its connection.
class Transaction {
public:
    explicit Transaction(sqlite3 *db)
        : db_(db)
    {
        Statement(db_, "BEGIN IMMEDIATE").run();
    }
    ~Transaction()
    {
        if (!committed_)
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit()
    {
        Statement(db_, "COMMIT").run();
        committed_ = true;
    }

private:
    sqlite3 *db_;
    bool committed_ = false;
};

} // namespace guideserver
