// Table asset fixtures written by the real .NET binary formatter (Mono), and the reverse check.
// The record and container classes below are declared exactly as the game's table store
// describes them, so the formatter emits the very graphs the game's assets hold.
//   mono Fixtures.exe make OUT_DIR      writes <name>.bytes and <name>.json for every fixture
//   mono Fixtures.exe dump FILE.bytes   deserializes a table asset and prints its records as JSON
using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

namespace Config.Internal
{
    [AttributeUsage(AttributeTargets.Class)]
    public class ConfigDataAttribute : Attribute { }

    [Serializable]
    public abstract class ConfigDataBase
    {
        public virtual uint Key() { return 0; }
        public virtual void DeserializeMember() { }
    }

    [Serializable]
    public abstract class ConfigBase
    {
        public abstract void DeserializeDataMember();
    }

    [Serializable]
    public class ConfigBase<T> : ConfigBase where T : ConfigDataBase
    {
        public Dictionary<uint, T> m_Datas = new Dictionary<uint, T>();
        [NonSerialized] private List<T> _list;

        public void AddData(T data)
        {
            if (data == null || m_Datas.ContainsKey(data.Key())) return;
            m_Datas.Add(data.Key(), data);
        }

        public T GetData(uint key)
        {
            T data;
            return m_Datas.TryGetValue(key, out data) ? data : null;
        }

        public List<T> GetDataList()
        {
            if (_list == null) _list = new List<T>(m_Datas.Values);
            return _list;
        }

        public override void DeserializeDataMember()
        {
            foreach (var pair in m_Datas) pair.Value.DeserializeMember();
        }
    }
}

namespace Config
{
    using Config.Internal;

    public enum EShopType { Free = 0, Coin = 1, Other = 2 }
    public enum EShopTogType { Weapon = 0, Skin = 1, Special = 2 }

    [ConfigData, Serializable]
    public class ConstStringData : ConfigDataBase
    {
        public uint ID;
        public string Content;
        public override uint Key() { return ID; }
    }
    [Serializable] public class ConstStringDataConfig : ConfigBase<ConstStringData> { }

    [ConfigData, Serializable]
    public class TestConfigData : ConfigDataBase
    {
        public uint ID;
        public string Name;
        public string Content;
        public override uint Key() { return ID; }
    }
    [Serializable] public class TestConfigDataConfig : ConfigBase<TestConfigData> { }

    [ConfigData, Serializable]
    public class DefaultModelData : ConfigDataBase
    {
        public uint ID;
        public string Model_Gun;
        public string Model_Player;
        public override uint Key() { return ID; }
    }
    [Serializable] public class DefaultModelDataConfig : ConfigBase<DefaultModelData> { }

    [ConfigData, Serializable]
    public class PeopleData : ConfigDataBase
    {
        public uint ID;
        public int Price;
        public override uint Key() { return ID; }
    }
    [Serializable] public class PeopleDataConfig : ConfigBase<PeopleData> { }

    [ConfigData, Serializable]
    public class ShopData : ConfigDataBase
    {
        public uint ID;
        public EShopType ShopType;
        public int Price;
        public EShopTogType ShopTogType;
        public string Icon;
        public string Model_Gun;
        public string Model_Player;
        public string Des;
        public int UnlockLevel;
        public int Number;
        public override uint Key() { return ID; }
    }
    [Serializable] public class ShopDataConfig : ConfigBase<ShopData> { }

    [ConfigData, Serializable]
    public class SkillData : ConfigDataBase
    {
        public uint ID;
        public string Name;
        public string Icon;
        public string EffectName;
        public string Des;
        public override uint Key() { return ID; }
    }
    [Serializable] public class SkillDataConfig : ConfigBase<SkillData> { }

    [ConfigData, Serializable]
    public class StartRewardData : ConfigDataBase
    {
        public uint ID;
        public int Rate;
        public override uint Key() { return ID; }
    }
    [Serializable] public class StartRewardDataConfig : ConfigBase<StartRewardData> { }
}

namespace Fixtures
{
    using Config;
    using Config.Internal;

    // Not a table: one member of every primitive type, boxed primitives, every array record
    // and null runs, so the reader meets everything the formatter writes.
    [Serializable]
    public class Primitives
    {
        public bool Bool = true;
        public byte Byte = 200;
        public char Char = '\u4e2d';
        public decimal Decimal = 1234.5678m;
        public double Double = -2.5;
        public short Int16 = -12345;
        public int Int32 = -123456789;
        public long Int64 = -1234567890123456789;
        public sbyte SByte = -100;
        public float Single = 3.25f;
        public TimeSpan TimeSpan = TimeSpan.FromTicks(-5);
        public DateTime DateTime = new DateTime(2024, 6, 1, 12, 0, 0, DateTimeKind.Utc);
        public ushort UInt16 = 65000;
        public uint UInt32 = 4000000000;
        public ulong UInt64 = 18000000000000000000;
        public object Boxed = 42;
        public object BoxedChar = 'x';
        public int[] Ints = { 1, -2, 3 };
        public string[] Strings = { "a", null, "a", "\u4e2d\u6587" };
        public object[] Objects = new object[300];
        public int[,] Grid = { { 1, 2 }, { 3, 4 } };
        public int[][] Jagged = { new[] { 1 }, null, new[] { 2, 3 } };
        public EShopType Kind = EShopType.Other;
        public Primitives Next;

        public Primitives()
        {
            Objects[0] = "x";
            Objects[1] = 7;
            Objects[5] = "x";
            Objects[299] = 1.5;
        }
    }

    static class Program
    {
        // Equal texts share one string object, so the formatter writes every repeat as a reference.
        static string S(string s) { return s == null ? null : string.Intern(s); }

        static int Main(string[] args)
        {
            if (args.Length == 2 && args[0] == "make") return Make(args[1]);
            if (args.Length == 2 && args[0] == "dump") return Dump(args[1]);
            if (args.Length >= 2 && args[0] == "time") return Time(args);
            Console.Error.WriteLine("usage: Fixtures.exe make OUT_DIR | dump FILE.bytes | time FILE.bytes...");
            return 2;
        }

        static int Make(string dir)
        {
            Directory.CreateDirectory(dir);
            Write(dir, "ShopData", Shop());
            Write(dir, "ShopData_Large", ShopLarge(4000));
            // The sizes the reader is timed at against this formatter (see Time).
            foreach (int n in new[] { 1, 8, 500 }) Write(dir, "ShopData_" + n, ShopLarge(n));
            // The same records without member types: primitive fields travel raw.
            Write(dir, "ShopData_Untyped", Shop(), false);
            Write(dir, "SkillData", Skills());
            Write(dir, "DefaultModelData", Models());
            Write(dir, "StartRewardData", Rewards());
            Write(dir, "ConstStringData", Texts());
            Write(dir, "PeopleData", People());
            Write(dir, "TestConfigData", Tests());
            Write(dir, "TestConfigData_Empty", new TestConfigDataConfig());
            var formatter = new BinaryFormatter();
            using (var f = File.Create(Path.Combine(dir, "Primitives.bytes"))) formatter.Serialize(f, new Primitives());
            // Without member types: ClassWithMembers, SystemClassWithMembers, MemberPrimitiveTyped.
            formatter.TypeFormat = System.Runtime.Serialization.Formatters.FormatterTypeStyle.TypesWhenNeeded;
            using (var f = File.Create(Path.Combine(dir, "Primitives_Untyped.bytes"))) formatter.Serialize(f, new Primitives());
            return 0;
        }

        // How long the formatter takes to turn each file's bytes (already in memory) into its table:
        // warmed up, then as many reads as fit in about a second, best of five such rounds.
        static int Time(string[] args)
        {
            var formatter = new BinaryFormatter();
            for (int a = 1; a < args.Length; ++a)
            {
                byte[] bytes = File.ReadAllBytes(args[a]);
                Func<object> read = () => { using (var m = new MemoryStream(bytes, false)) return formatter.Deserialize(m); };
                for (int i = 0; i < 200; ++i) read();
                double best = double.MaxValue;
                int records = ((ConfigBase)read()) is ShopDataConfig shop ? shop.m_Datas.Count : -1;
                for (int round = 0; round < 5; ++round)
                {
                    var watch = System.Diagnostics.Stopwatch.StartNew();
                    int reads = 0;
                    while (watch.ElapsedMilliseconds < 1000) { read(); ++reads; }
                    best = Math.Min(best, watch.Elapsed.TotalMilliseconds * 1000.0 / reads);
                }
                Console.WriteLine(string.Format(CultureInfo.InvariantCulture,
                    "{{\"file\":\"{0}\",\"records\":{1},\"bytes\":{2},\"us_per_read\":{3}}}",
                    Path.GetFileName(args[a]), records, bytes.Length, best.ToString("F2", CultureInfo.InvariantCulture)));
            }
            return 0;
        }

        static void Write(string dir, string name, ConfigBase table, bool withTypes = true)
        {
            var formatter = new BinaryFormatter();
            if (!withTypes)
                formatter.TypeFormat = System.Runtime.Serialization.Formatters.FormatterTypeStyle.TypesWhenNeeded;
            using (var s = File.Create(Path.Combine(dir, name + ".bytes"))) formatter.Serialize(s, table);
            File.WriteAllText(Path.Combine(dir, name + ".json"), ToJson(table), new UTF8Encoding(false));
        }

        static ShopData Item(uint id, EShopType type, int price, EShopTogType tog, string icon, string gun,
                             string player, string des, int unlock, int number)
        {
            return new ShopData { ID = id, ShopType = type, Price = price, ShopTogType = tog, Icon = S(icon),
                                  Model_Gun = S(gun), Model_Player = S(player), Des = S(des),
                                  UnlockLevel = unlock, Number = number };
        }

        static ShopDataConfig Shop()
        {
            var t = new ShopDataConfig();
            t.AddData(Item(101, EShopType.Coin, 0, EShopTogType.Weapon, "Icon_Gun_2", "Gun_2", "0", "默认手枪", 0, 2));
            t.AddData(Item(102, EShopType.Coin, 800, EShopTogType.Weapon, "Icon_Gun_4", "Gun_4", "0", "双管霰弹枪", 3, 4));
            t.AddData(Item(103, EShopType.Free, 0, EShopTogType.Weapon, "Icon_Gun_8", "Gun_8", "", "看广告免费获得", 5, 8));
            t.AddData(Item(104, EShopType.Other, 0, EShopTogType.Weapon, "Icon_Gun_16", "Gun_16", null, null, 8, 16));
            t.AddData(Item(201, EShopType.Coin, 0, EShopTogType.Skin, "Icon_Role_2", "0", "Role_2", "默认皮肤", 0, 2));
            t.AddData(Item(202, EShopType.Other, 0, EShopTogType.Skin, "Icon_Role_2_Sign", "0", "Role_2_Sign",
                           "连续签到七天获得", 0, 2));
            t.AddData(Item(203, EShopType.Coin, 1500, EShopTogType.Skin, "Icon_Role_4_Camo", "0", "Role_4_Camo",
                           "丛林迷彩\"特种兵\"，带引号, 逗号\n和换行", 5, 4));
            t.AddData(Item(301, EShopType.Free, 0, EShopTogType.Special, "Icon_Special_Santa", "", "Special_Santa",
                           "圣诞老人：枪和身体都换掉", 12, 8));
            t.AddData(Item(302, EShopType.Other, 0, EShopTogType.Special, "", "0", "0", "", 50, 2048));
            // Extremes of every numeric field.
            t.AddData(Item(4294967295u, EShopType.Coin, int.MaxValue, EShopTogType.Skin, "Icon_Role_4_Camo", "0", "Role_4_Camo",
                           "默认皮肤", int.MinValue, -1));
            t.AddData(Item(0, EShopType.Free, -1, EShopTogType.Weapon, "0", "0", "0", "0", 0, 0));
            return t;
        }

        static ShopDataConfig ShopLarge(int count)
        {
            var rng = new Random(20240601);
            string[] icons = { "Icon_Gun_2", "Icon_Gun_4", "Icon_Role_8", "Icon_Special_Santa", "", null, "0" };
            string[] des = { "默认手枪", "双管霰弹枪", "丛林迷彩", "看广告免费获得", "Gatling", "", null };
            var t = new ShopDataConfig();
            for (int i = 0; i < count; ++i)
            {
                int number = 1 << (1 + i % 11);
                string unique = (i % 5 == 0) ? "道具说明 #" + i : des[rng.Next(des.Length)];
                t.AddData(Item((uint)(1000 + i * 7), (EShopType)(i % 3), rng.Next(0, 100000), (EShopTogType)((i / 3) % 3),
                               icons[rng.Next(icons.Length)], "Gun_" + number, "Role_" + number, unique,
                               rng.Next(0, 51), number));
            }
            return t;
        }

        static SkillDataConfig Skills()
        {
            var t = new SkillDataConfig();
            string[,] rows = {
                { "激励", "Icon_Skill_Instigate", "Skill_Instigate", "全体士兵射速提升" },
                { "闪电", "Icon_Skill_Lightning", "Skill_Lightning", "召唤闪电劈向前方" },
                { "便便炸弹", "Icon_Skill_Shit", "Skill_Shit", "连续投掷臭弹" },
                { "卡车冲锋", "Icon_Skill_Truck", "Skill_Truck", "卡车撞开一切障碍" },
                { "雷暴", "Icon_Skill_Lightning", "Skill_Lightning_Big", "" },
                { "Empty", null, "0", null },
            };
            for (int i = 0; i < rows.GetLength(0); ++i)
                t.AddData(new SkillData { ID = (uint)(i + 1), Name = S(rows[i, 0]), Icon = S(rows[i, 1]),
                                          EffectName = S(rows[i, 2]), Des = S(rows[i, 3]) });
            return t;
        }

        static DefaultModelDataConfig Models()
        {
            var t = new DefaultModelDataConfig();
            for (int n = 2; n <= 2048; n *= 2)
                t.AddData(new DefaultModelData { ID = (uint)n, Model_Gun = S("Gun_" + n), Model_Player = S("Role_" + n) });
            return t;
        }

        static StartRewardDataConfig Rewards()
        {
            var t = new StartRewardDataConfig();
            t.AddData(new StartRewardData { ID = 2, Rate = 1 });
            t.AddData(new StartRewardData { ID = 4, Rate = 0 });
            t.AddData(new StartRewardData { ID = 8, Rate = 3 });
            return t;
        }

        static ConstStringDataConfig Texts()
        {
            var t = new ConstStringDataConfig();
            string[] texts = { "资金不足", "等级/n{0}", "第一行\\n第二行", "", null, "0", "资金不足", "Tab\tand \"quotes\" \\ backslash",
                               "emoji 🎁 and ünïcödé" };
            for (int i = 0; i < texts.Length; ++i)
                t.AddData(new ConstStringData { ID = (uint)(i + 1), Content = S(texts[i]) });
            return t;
        }

        static PeopleDataConfig People()
        {
            var t = new PeopleDataConfig();
            for (int i = 1; i <= 10; ++i) t.AddData(new PeopleData { ID = (uint)i, Price = 100 * i * i });
            return t;
        }

        static TestConfigDataConfig Tests()
        {
            var t = new TestConfigDataConfig();
            t.AddData(new TestConfigData { ID = 1, Name = S("测试"), Content = S("第一行/n第二行") });
            t.AddData(new TestConfigData { ID = 7, Name = S(""), Content = S("测试") });
            return t;
        }

        // ---- JSON of a table: {"container":..., "record":..., "records":[{field: value, ...}]} ----

        static int Dump(string file)
        {
            object graph;
            var formatter = new BinaryFormatter();
            using (var s = File.OpenRead(file)) graph = formatter.Deserialize(s);
            var table = graph as ConfigBase;
            if (table == null)
            {
                Console.Error.WriteLine("not a table container: " + graph.GetType().FullName);
                return 1;
            }
            table.DeserializeDataMember();
            var output = new StreamWriter(Console.OpenStandardOutput(), new UTF8Encoding(false));
            output.Write(ToJson(table));
            output.Flush();
            return 0;
        }

        static string ToJson(ConfigBase table)
        {
            FieldInfo datasField = table.GetType().GetField("m_Datas");
            var datas = (IDictionary)datasField.GetValue(table);
            Type recordType = datasField.FieldType.GetGenericArguments()[1];
            var sb = new StringBuilder();
            sb.Append("{\"container\":").Append(Quote(table.GetType().FullName));
            sb.Append(",\"record\":").Append(Quote(recordType.FullName));
            sb.Append(",\"records\":[");
            bool first = true;
            foreach (DictionaryEntry entry in datas)
            {
                sb.Append(first ? "\n" : ",\n");
                first = false;
                sb.Append('{');
                bool firstField = true;
                foreach (FieldInfo f in recordType.GetFields(BindingFlags.Public | BindingFlags.Instance))
                {
                    if (!firstField) sb.Append(',');
                    firstField = false;
                    sb.Append(Quote(f.Name)).Append(':').Append(Value(f.GetValue(entry.Value)));
                }
                object id = recordType.GetField("ID").GetValue(entry.Value);
                if (!id.Equals(entry.Key)) sb.Append(",\"$key\":").Append(Value(entry.Key));
                sb.Append('}');
            }
            sb.Append("]}\n");
            return sb.ToString();
        }

        static string Value(object v)
        {
            if (v == null) return "null";
            if (v is string) return Quote((string)v);
            if (v is bool) return (bool)v ? "true" : "false";
            if (v is Enum) return Convert.ToInt64(v).ToString(CultureInfo.InvariantCulture);
            if (v is float) return ((float)v).ToString("R", CultureInfo.InvariantCulture);
            if (v is double) return ((double)v).ToString("R", CultureInfo.InvariantCulture);
            return Convert.ToString(v, CultureInfo.InvariantCulture);
        }

        static string Quote(string s)
        {
            var sb = new StringBuilder("\"");
            foreach (char c in s)
            {
                switch (c)
                {
                    case '"': sb.Append("\\\""); break;
                    case '\\': sb.Append("\\\\"); break;
                    case '\n': sb.Append("\\n"); break;
                    case '\r': sb.Append("\\r"); break;
                    case '\t': sb.Append("\\t"); break;
                    default:
                        if (c < 0x20) sb.AppendFormat("\\u{0:x4}", (int)c);
                        else sb.Append(c);
                        break;
                }
            }
            return sb.Append('"').ToString();
        }
    }
}
