// Interop check of Marrowfen's save file against the runtime whose serialiser wrote the
// players' existing files. Compiled into an assembly named "Assembly-CSharp" so that the
// library name in the stream matches the game's.
//
//   mono Assembly-CSharp.exe write-cases DIR         write DIR/NAME.save and DIR/NAME.json per case
//   mono Assembly-CSharp.exe read-check SAVES JSONS  read every SAVES/NAME.save, compare with JSONS/NAME.json
//   mono Assembly-CSharp.exe dump FILE               print one file's values
using System;
using System.Collections.Generic;
using System.Globalization;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

[Serializable]
public class Save
{
    public int currentLevel;
    public int coins;
    public int diamonds;
    public bool disableAds;
    public bool disableVib;
    public bool disableSounds;
    public bool asked;
    public bool agreed;
    public bool rated;
    public bool showPacket;
    public List<bool> packetsUnlocked;
    public List<bool> storePartsOwned;
    public List<int> baseUpgradeProgress;
    public List<bool> petsOwned;
    public List<bool> petsPoolOwned;
    public List<bool> carsOwned;
    public List<int> sidewalkProgress;
    public List<int> attractionProgress;
    public List<DateTime> peopleRewardDates;
    public int nextUnlock;
}

public static class SaveInterop
{
    static string B(bool v) { return v ? "true" : "false"; }

    static string Kind(DateTimeKind k)
    {
        switch (k) {
        case DateTimeKind.Utc: return "Utc";
        case DateTimeKind.Local: return "Local";
        default: return "Unspecified";
        }
    }

    static string Bools(List<bool> l)
    {
        if (l == null) return "null";
        var parts = new List<string>();
        foreach (var v in l) parts.Add(B(v));
        return "[" + string.Join(", ", parts) + "]";
    }

    static string Ints(List<int> l)
    {
        if (l == null) return "null";
        var parts = new List<string>();
        foreach (var v in l) parts.Add(v.ToString(CultureInfo.InvariantCulture));
        return "[" + string.Join(", ", parts) + "]";
    }

    static string Dates(List<DateTime> l)
    {
        if (l == null) return "null";
        var parts = new List<string>();
        foreach (var v in l)
            parts.Add("{\"ticks\": " + v.Ticks.ToString(CultureInfo.InvariantCulture) +
                      ", \"kind\": \"" + Kind(v.Kind) + "\"}");
        return "[" + string.Join(", ", parts) + "]";
    }

    // The same text as Marrowfen's `save dump`, so the two can be compared byte for byte.
    public static string ToJson(Save s)
    {
        var lines = new List<string> {
            "\"currentLevel\": " + s.currentLevel.ToString(CultureInfo.InvariantCulture),
            "\"coins\": " + s.coins.ToString(CultureInfo.InvariantCulture),
            "\"diamonds\": " + s.diamonds.ToString(CultureInfo.InvariantCulture),
            "\"disableAds\": " + B(s.disableAds),
            "\"disableVib\": " + B(s.disableVib),
            "\"disableSounds\": " + B(s.disableSounds),
            "\"asked\": " + B(s.asked),
            "\"agreed\": " + B(s.agreed),
            "\"rated\": " + B(s.rated),
            "\"showPacket\": " + B(s.showPacket),
            "\"packetsUnlocked\": " + Bools(s.packetsUnlocked),
            "\"storePartsOwned\": " + Bools(s.storePartsOwned),
            "\"baseUpgradeProgress\": " + Ints(s.baseUpgradeProgress),
            "\"petsOwned\": " + Bools(s.petsOwned),
            "\"petsPoolOwned\": " + Bools(s.petsPoolOwned),
            "\"carsOwned\": " + Bools(s.carsOwned),
            "\"sidewalkProgress\": " + Ints(s.sidewalkProgress),
            "\"attractionProgress\": " + Ints(s.attractionProgress),
            "\"peopleRewardDates\": " + Dates(s.peopleRewardDates),
            "\"nextUnlock\": " + s.nextUnlock.ToString(CultureInfo.InvariantCulture),
        };
        return "{\n  " + string.Join(",\n  ", lines) + "\n}\n";
    }

    static List<T> Added<T>(params T[] values)
    {
        var l = new List<T>();
        foreach (var v in values) l.Add(v);
        return l;
    }

    static List<int> Counting(int n, int start)
    {
        var l = new List<int>();
        for (int i = 0; i < n; i++) l.Add(start + i * 7);
        return l;
    }

    static Save Flags(int level)
    {
        var s = new Save();
        s.currentLevel = level;
        s.coins = level * 3;
        s.diamonds = 1000 - level;
        s.disableVib = true;
        s.agreed = true;
        s.nextUnlock = level % 4;
        return s;
    }

    // Lists made the ways the game makes them (padding by Add, entries set by index) and the
    // ways older builds or tools might have (capacity constructor, copies, removals, Clear),
    // so that capacity, version, stale entries and shared empty arrays all occur.
    static Dictionary<string, Save> Cases()
    {
        var cases = new Dictionary<string, Save>();

        var played = Flags(45);
        played.packetsUnlocked = new List<bool>();
        for (int i = 0; i < 10; i++) played.packetsUnlocked.Add(false);
        played.packetsUnlocked[0] = true;
        played.packetsUnlocked[1] = true;
        played.packetsUnlocked[5] = true;
        played.storePartsOwned = new List<bool>();
        played.baseUpgradeProgress = new List<int>(new int[] { 5, 6, 7 });
        played.petsOwned = new List<bool>();
        played.petsPoolOwned = new List<bool>(20);
        played.petsPoolOwned.Add(true);
        played.petsPoolOwned.Add(false);
        played.carsOwned = new List<bool>();
        played.sidewalkProgress = Counting(40, -3);
        played.attractionProgress = Counting(6, 11);
        played.attractionProgress.RemoveRange(3, 3);
        played.peopleRewardDates = Added(DateTime.MinValue, DateTime.MaxValue,
            new DateTime(2025, 12, 24, 18, 30, 5, DateTimeKind.Utc).AddTicks(1234567),
            new DateTime(639335619000000000L, DateTimeKind.Local),
            new DateTime(3155378975999999999L, DateTimeKind.Utc));
        cases["played"] = played;

        // Empty lists of one element type share one array; references to it interleave.
        var interleaved = Flags(2);
        interleaved.packetsUnlocked = new List<bool>();
        interleaved.storePartsOwned = Added(true);
        interleaved.baseUpgradeProgress = new List<int>();
        interleaved.petsOwned = new List<bool>();
        interleaved.petsPoolOwned = new List<bool>();
        interleaved.carsOwned = Added(false, true);
        interleaved.sidewalkProgress = Added(1);
        interleaved.attractionProgress = new List<int>();
        interleaved.peopleRewardDates = new List<DateTime>();
        cases["interleaved"] = interleaved;

        var allEmpty = Flags(3);
        allEmpty.packetsUnlocked = new List<bool>();
        allEmpty.storePartsOwned = new List<bool>();
        allEmpty.baseUpgradeProgress = new List<int>();
        allEmpty.petsOwned = new List<bool>();
        allEmpty.petsPoolOwned = new List<bool>();
        allEmpty.carsOwned = new List<bool>();
        allEmpty.sidewalkProgress = new List<int>();
        allEmpty.attractionProgress = new List<int>();
        allEmpty.peopleRewardDates = new List<DateTime>();
        cases["all_empty"] = allEmpty;

        // Nulls between lists: ids are not used up by absent lists.
        var sparse = Flags(7);
        sparse.storePartsOwned = new List<bool>();
        sparse.petsOwned = Added(true, true, true, true, true);
        sparse.carsOwned = new List<bool>();
        sparse.attractionProgress = new List<int>(0);
        sparse.peopleRewardDates = Added(new DateTime(1, DateTimeKind.Local));
        cases["sparse"] = sparse;

        var dates = Flags(8);
        dates.peopleRewardDates = new List<DateTime>();
        for (int i = 0; i < 26; i++)
            dates.peopleRewardDates.Add(i % 3 == 0 ? DateTime.MinValue
                : new DateTime(638000000000000000L + i * 36000000000L,
                               i % 3 == 1 ? DateTimeKind.Utc : DateTimeKind.Unspecified));
        dates.peopleRewardDates.RemoveAt(25);
        dates.peopleRewardDates.Insert(0, new DateTime(2000, 1, 1, 0, 0, 0, DateTimeKind.Utc));
        cases["dates"] = dates;

        var big = Flags(1000);
        big.sidewalkProgress = Counting(1000, int.MinValue);
        big.packetsUnlocked = new List<bool>(new bool[] { true, true, false });
        big.packetsUnlocked.TrimExcess();
        big.attractionProgress = Counting(9, 1);
        big.attractionProgress.Clear();
        cases["big"] = big;

        return cases;
    }

    static Save Read(string path)
    {
        using (var f = File.OpenRead(path)) {
            object o = new BinaryFormatter().Deserialize(f);
            var s = o as Save;
            if (s == null) throw new InvalidDataException(path + ": root is " + o.GetType());
            return s;
        }
    }

    static int WriteCases(string dir)
    {
        Directory.CreateDirectory(dir);
        foreach (var c in Cases()) {
            using (var f = File.Create(Path.Combine(dir, c.Key + ".save")))
                new BinaryFormatter().Serialize(f, c.Value);
            File.WriteAllText(Path.Combine(dir, c.Key + ".json"), ToJson(c.Value), new UTF8Encoding(false));
        }
        Console.WriteLine("wrote " + Cases().Count + " cases to " + dir);
        return 0;
    }

    static int ReadCheck(string saves, string jsons)
    {
        int failures = 0, count = 0;
        foreach (var path in Directory.GetFiles(saves, "*.save")) {
            string name = Path.GetFileNameWithoutExtension(path);
            string expected = File.ReadAllText(Path.Combine(jsons, name + ".json"));
            count++;
            try {
                string got = ToJson(Read(path));
                if (got != expected) {
                    failures++;
                    Console.Error.WriteLine("MISMATCH " + path + "\n--- expected\n" + expected + "--- read\n" + got);
                }
            } catch (Exception e) {
                failures++;
                Console.Error.WriteLine("UNREADABLE " + path + ": " + e.Message);
            }
        }
        Console.WriteLine("read " + count + " files, " + failures + " failures");
        return failures == 0 && count > 0 ? 0 : 1;
    }

    public static int Main(string[] args)
    {
        if (args.Length == 2 && args[0] == "write-cases") return WriteCases(args[1]);
        if (args.Length == 3 && args[0] == "read-check") return ReadCheck(args[1], args[2]);
        if (args.Length == 2 && args[0] == "dump") { Console.Write(ToJson(Read(args[1]))); return 0; }
        Console.Error.WriteLine("usage: write-cases DIR | read-check SAVES JSONS | dump FILE");
        return 2;
    }
}
