-- The warehouse schema. The build runs it to make the template ck.mdb; every warehouse
-- file ck<N>.mdb starts as a copy of that template.
--
-- Each column's declared type names its kind first and the engine's storage class after it:
--   LONG INTEGER   32-bit whole number
--   SINGLE REAL    32-bit float
--   CURRENCY REAL  amount with 4 decimals
--   DATETIME TEXT  'yyyy-MM-dd HH:mm:ss', so that comparison and order are right
--   TEXT(255)      text of at most 255 characters
-- The program reads the kind back to hand out values of the right type. The CHECK clauses
-- make the engine refuse a value its column cannot hold, as a typed column does; a movement
-- line always has a date, since every view sorts and counts it by its day.
-- `ID` is every table's autonumber key. Index names are unique in one database file, so
-- each second index on `ID` carries its table's name.

CREATE TABLE 入出库表 (
    ID       INTEGER CONSTRAINT PrimaryKey PRIMARY KEY AUTOINCREMENT,
    编号     TEXT(255)     CHECK (length(编号) <= 255),
    名称     TEXT(255)     CHECK (length(名称) <= 255),
    单位     TEXT(255)     CHECK (length(单位) <= 255),
    单价     CURRENCY REAL CHECK (typeof(单价) IN ('real', 'null')),
    入库数量 SINGLE REAL   CHECK (typeof(入库数量) IN ('real', 'null')),
    出库数量 SINGLE REAL   CHECK (typeof(出库数量) IN ('real', 'null')),
    入库金额 CURRENCY REAL CHECK (typeof(入库金额) IN ('real', 'null')),
    出库金额 CURRENCY REAL CHECK (typeof(出库金额) IN ('real', 'null')),
    金额     CURRENCY REAL CHECK (typeof(金额) IN ('real', 'null')),
    日期     DATETIME TEXT CHECK (日期 IS NOT NULL AND 日期 IS strftime('%Y-%m-%d %H:%M:%S', 日期)),
    备注     TEXT(255)     CHECK (length(备注) <= 255),
    货商     TEXT(255)     CHECK (length(货商) <= 255)
);
CREATE INDEX 入出库表_ID ON 入出库表 (ID);
-- The stock check and 总库存表 find an item's lines by 名称 and 单位, in ID order, and read
-- them from this index alone: the totals and the first-in-first-out walk.
CREATE INDEX 入出库表_名称_单位 ON 入出库表 (名称, 单位, ID, 出库数量, 入库数量, 单价, 入库金额, 出库金额, 金额);

CREATE TABLE 库存表 (
    ID       INTEGER CONSTRAINT PrimaryKey PRIMARY KEY AUTOINCREMENT,
    名称     TEXT(255)    CHECK (length(名称) <= 255),
    单位     TEXT(255)    CHECK (length(单位) <= 255),
    入库数量 LONG INTEGER CHECK (typeof(入库数量) IN ('integer', 'null')),
    出库数量 LONG INTEGER CHECK (typeof(出库数量) IN ('integer', 'null')),
    入库金额 LONG INTEGER CHECK (typeof(入库金额) IN ('integer', 'null')),
    出库金额 LONG INTEGER CHECK (typeof(出库金额) IN ('integer', 'null')),
    金额     LONG INTEGER CHECK (typeof(金额) IN ('integer', 'null'))
);

CREATE TABLE 月统计表 (
    ID       INTEGER CONSTRAINT PrimaryKey PRIMARY KEY AUTOINCREMENT,
    年       LONG INTEGER CHECK (typeof(年) IN ('integer', 'null')),
    月       LONG INTEGER CHECK (typeof(月) IN ('integer', 'null')),
    入库金额 LONG INTEGER CHECK (typeof(入库金额) IN ('integer', 'null')),
    出库金额 LONG INTEGER CHECK (typeof(出库金额) IN ('integer', 'null')),
    金额     LONG INTEGER CHECK (typeof(金额) IN ('integer', 'null'))
);

CREATE TABLE 名称表 (
    ID   INTEGER CONSTRAINT PrimaryKey PRIMARY KEY AUTOINCREMENT,
    编号 TEXT(255) CHECK (length(编号) <= 255),
    名称 TEXT(255) CHECK (length(名称) <= 255),
    编码 TEXT(255) CHECK (length(编码) <= 255)
);
CREATE INDEX 名称表_ID ON 名称表 (ID);

CREATE TABLE 编号 (
    ID   INTEGER CONSTRAINT PrimaryKey PRIMARY KEY AUTOINCREMENT,
    编号 LONG INTEGER CHECK (typeof(编号) IN ('integer', 'null'))
);

CREATE TABLE 单位 (
    ID   INTEGER CONSTRAINT PrimaryKey PRIMARY KEY AUTOINCREMENT,
    单位 TEXT(255) CHECK (length(单位) <= 255)
);
CREATE INDEX 单位_ID ON 单位 (ID);

CREATE TABLE 货商 (
    ID   INTEGER CONSTRAINT PrimaryKey PRIMARY KEY AUTOINCREMENT,
    货商 TEXT(255) CHECK (length(货商) <= 255)
);
CREATE INDEX 货商_ID ON 货商 (ID);

CREATE TABLE 账号 (
    ID   INTEGER CONSTRAINT PrimaryKey PRIMARY KEY AUTOINCREMENT,
    用户 TEXT(255) CHECK (length(用户) <= 255),
    密码 TEXT(255) CHECK (length(密码) <= 255)
);

-- The stock totals over every movement line, whatever the views' filters are.
CREATE VIEW 总库存表 AS
SELECT 入出库表.名称,
       入出库表.单位,
       Sum(入出库表.入库数量) AS 入库数量之合计,
       Sum(入出库表.出库数量) AS 出库数量之合计,
       Sum(入出库表.入库金额) AS 入库金额之合计,
       Sum(入出库表.出库金额) AS 出库金额之合计,
       Sum(入出库表.金额) AS 金额之合计
FROM 入出库表
GROUP BY 入出库表.名称, 入出库表.单位;
