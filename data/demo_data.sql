-- Content of the demonstration account set "演示帐套": the template
-- "Data/MainDB.mdb" that the demonstration set is copied from gets these rows
-- on top of the schema. A small trading company with a few customers,
-- suppliers, goods and one warehouse; the set is started, with opening stock.

INSERT INTO CoAccountInfo (Name, Phone, LinkMan, PostalCode, PhoneFax, Address, Memo, Banking, Accounts, EMail, WWW)
VALUES ('Qarvelo演示商贸有限公司', '020-83561234', '王经理', '510030', '020-83561235',
        '广州市越秀区中山五路128号', '演示帐套', '工商银行越秀支行', '3602000109001234567',
        'demo@qarvelo.example', 'www.qarvelo.example');

INSERT INTO SystemIni (sName, sValue) VALUES ('StartAccount', '-1');
INSERT INTO SystemIni (sName, sValue) VALUES ('OutOrder', '0');

-- Operators and staff. The administrator has no password.
INSERT INTO Employe (TreeParent, UserCode, Name, PinYin, Dept, Learning, Sort, Sex, Phone, Quit, "Admin", "Password")
VALUES (-1, '系统管理员', '系统管理员', 'XTGLY', '', '', '', '不明', '', 0, 1, '');
INSERT INTO Employe (TreeParent, UserCode, Name, PinYin, Dept, Learning, Sort, Sex, DutyDate, Phone, Quit, "Admin")
VALUES (-1, 'E001', '李明', 'LM', '销售部', '大专', '业务员', '男', '2004-03-01', '13802411001', 0, 0);
INSERT INTO Employe (TreeParent, UserCode, Name, PinYin, Dept, Learning, Sort, Sex, DutyDate, Phone, Quit, "Admin")
VALUES (-1, 'E002', '陈晓红', 'CXH', '采购部', '本科', '业务员', '女', '2005-06-15', '13902422002', 0, 0);
INSERT INTO Employe (TreeParent, UserCode, Name, PinYin, Dept, Learning, Sort, Sex, DutyDate, Phone, Quit, "Admin")
VALUES (-1, 'E003', '赵强', 'ZQ', '仓储部', '高中', '仓管员', '男', '2003-09-20', '13512433003', 0, 0);

-- Simple master data (kinds 11-22).
INSERT INTO BaseInfo (TreeParent, Name1, Name2, Name3, "Mode") VALUES
  (-1, '华南', '', '', 11), (-1, '华东', '', '', 11), (-1, '华北', '', '', 11),
  (-1, '销售部', '负责批发与零售', '', 12), (-1, '采购部', '负责进货', '', 12),
  (-1, '仓储部', '负责收发货', '', 12), (-1, '财务部', '', '', 12),
  (-1, '业务员', '', '', 13), (-1, '仓管员', '', '', 13), (-1, '财务人员', '', '', 13),
  (-1, '高中', '', '', 14), (-1, '大专', '', '', 14), (-1, '本科', '', '', 14),
  (-1, '现金', '', '', 15), (-1, '工行基本户', '中国工商银行越秀支行', '3602000109001234567', 15),
  (-1, '饮料', '瓶装及罐装饮料', '', 16), (-1, '食品', '休闲食品', '', 16), (-1, '日用品', '', '', 16),
  (-1, '箱', '', '', 17), (-1, '瓶', '', '', 17), (-1, '袋', '', '', 17), (-1, '个', '', '', 17),
  (-1, '现金', '', '', 18), (-1, '转账支票', '工商银行', '', 18), (-1, '银行汇款', '', '', 18),
  (-1, '人民币', '1', '', 19), (-1, '美元', '8.0', '', 19), (-1, '港币', '1.03', '', 19),
  (-1, '运输费', '送货运费', '核算支出', 20), (-1, '房租', '', '核算支出', 20),
  (-1, '租金收入', '', '核算收入', 20),
  (-1, '样品领用', '', '', 21), (-1, '盘点调整', '', '', 21),
  (-1, '货已发出', '', '', 22), (-1, '月结30天', '', '', 22), (-1, '款已收讫', '', '', 22);

-- Customers (41) and suppliers (42).
INSERT INTO Unit (TreeParent, "Mode", UserCode, Name, ShortName, PinYin, AreaName, LinkMan, Phone, Address, Receive, Payable) VALUES
  (-1, 41, 'K001', '广州天河百货商场', '广州天河', 'GZTHBHSC', '华南', '刘小姐', '020-38761111', '广州市天河路208号', 1280, 0),
  (-1, 41, 'K002', '深圳佳福超市', '深圳佳福', 'SZJFCS', '华南', '黄先生', '0755-82345678', '深圳市福田区深南大道1001号', 0, 0),
  (-1, 41, 'K003', '上海东方便利连锁', '上海东方', 'SHDFBLLS', '华东', '周经理', '021-64223344', '上海市徐汇区漕溪北路88号', 560, 0),
  (-1, 42, 'G001', '广东绿源饮料有限公司', '广东绿源', 'GDLYYLYXGS', '华南', '吴经理', '020-87654321', '广州市白云区太和镇工业园', 0, 2400),
  (-1, 42, 'G002', '福建闽香食品厂', '福建闽香', 'FJMXSPC', '华东', '林先生', '0591-83331234', '福州市仓山区金山工业区', 0, 0),
  (-1, 42, 'G003', '北京洁美日化公司', '北京洁美', 'BJJMRHGS', '华北', '孙小姐', '010-65432100', '北京市朝阳区东三环中路', 0, 0);
INSERT INTO Unit (TreeParent, "Mode", UserCode, Name, ShortName, PinYin, AreaName, LinkMan, Phone, Address, Receive, Payable) VALUES
  (-1, 41, 'K004', '零售散客', '零售散客', 'LSSK', '华南', '', '', '', 0, 0);

-- Warehouses.
INSERT INTO Depot (TreeParent, UserCode, Name, PinYin, Address, "Explain") VALUES
  (-1, 'C01', '总仓', 'ZC', '广州市白云区机场路仓储中心3号库', '主要仓库'),
  (-1, 'C02', '门市部', 'MSB', '广州市越秀区中山五路128号', '门市零售');

-- Retail bills (零售单) sell to the walk-in customer from the warehouse that
-- holds the stock.
INSERT INTO SystemIni (sName, sValue) SELECT 'POSUnitID', CAST(ID AS TEXT) FROM Unit WHERE UserCode = 'K004';
INSERT INTO SystemIni (sName, sValue) SELECT 'POSDepotID', CAST(ID AS TEXT) FROM Depot WHERE UserCode = 'C01';

-- Goods (Mode 44).
INSERT INTO Ware (TreeParent, UserCode, Name, ShortName, PinYin, Model, Spec, Area, Unit, Sort, BarCode,
                  Pos_Price, Pos_Purch, Price1, Price2, Up_Limit, Down_Limit, "Use", "Mode") VALUES
  (-1, 'A001', '绿源矿泉水', '绿源矿泉', 'LYKQS', '550ml', '24瓶/箱', '广东', '箱', '饮料', '6901234500011', 28, 20, 26, 25, 500, 20, 0, 44),
  (-1, 'A002', '绿源柠檬茶', '绿源柠檬', 'LYNMC', '500ml', '15瓶/箱', '广东', '箱', '饮料', '6901234500028', 45, 33, 43, 41, 300, 10, 0, 44),
  (-1, 'B001', '闽香肉松饼', '闽香肉松', 'MXRSB', '', '200g', '福建', '袋', '食品', '6902345600015', 9.8, 6.5, 9.5, 9, 800, 50, 0, 44),
  (-1, 'B002', '闽香花生酥', '闽香花生', 'MXHSS', '', '250g', '福建', '袋', '食品', '6902345600022', 12, 8, 11.5, 11, 600, 50, 0, 44),
  (-1, 'C001', '洁美洗衣粉', '洁美洗衣', 'JMXYP', '', '1kg', '北京', '袋', '日用品', '6903456700019', 15, 10.5, 14.5, 14, 400, 30, 0, 44),
  (-1, 'C002', '洁美洗洁精', '洁美洗洁', 'JMXJJ', '', '500g', '北京', '瓶', '日用品', '6903456700026', 6.5, 4.2, 6.2, 6, 400, 30, 0, 44);

-- Opening stock in the main warehouse; the set is started, so it is in
-- WareStock as well.
INSERT INTO WareStock0 (WareID, DepotID, "Number", Price, Total, "Order", "Initial") VALUES
  (1, 1, 120, 20, 2400, 0, 1), (2, 1, 60, 33, 1980, 0, 1), (3, 1, 200, 6.5, 1300, 0, 1),
  (4, 1, 150, 8, 1200, 0, 1), (5, 1, 80, 10.5, 840, 0, 1), (6, 1, 100, 4.2, 420, 0, 1);
INSERT INTO WareStock (WareID, DepotID, "Number", Price, Total, "Order", "Initial")
  SELECT WareID, DepotID, "Number", Price, Total, "Order", "Initial" FROM WareStock0;
