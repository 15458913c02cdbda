#pragma once

/**
 * @brief Registers the schema scripts (":sql/DBLogin.sql", ":sql/DBLottery.sql").
 *
 * They are compiled into the static core library, whose resources are not
 * registered by themselves; the database objects call this, and so may
 * anything else that reads the scripts. Safe to call any number of times.
 */
void InitZqClientSqlResources();
