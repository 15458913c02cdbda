-- The address table of the program folder's "data.db" for the demo: the
-- top-level areas of country 86 with a few cities and counties under them.
CREATE TABLE IF NOT EXISTS AREAS (Id INTEGER PRIMARY KEY, Name TEXT, CountryId INTEGER, ParentId INTEGER);
DELETE FROM AREAS;
INSERT INTO AREAS (Id, Name, CountryId, ParentId) VALUES
  (110000, '北京市', 86, NULL), (310000, '上海市', 86, NULL), (440000, '广东省', 86, NULL),
  (440100, '广州市', 86, 440000), (440300, '深圳市', 86, 440000), (610000, '陕西省', 86, NULL),
  (610100, '西安市', 86, 610000), (610113, '雁塔区', 86, 610100), (820000, '澳门', 86, NULL);
