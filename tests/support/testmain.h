#pragma once

// The main of a test executable that holds several test classes. Named test functions ("tst_x fn",
// "tst_x fn:row") run in the classes that have them and no others; an unknown name fails once, naming
// it. Without names every class runs, in order. Options are handed to every class as QTest reads them.

#include <QByteArray>
#include <QList>
#include <QMetaMethod>
#include <QObject>
#include <QSet>
#include <QTest>
#include <cstdio>
#include <initializer_list>
#include <vector>

namespace tolvanex::testmain {

// QTest options followed by a value.
inline bool takesValue(const QByteArray& option) {
    static const QSet<QByteArray> withValue = {
        "-o",           "-eventdelay",   "-keydelay",      "-mousedelay",
        "-maxwarnings", "-eventcounter", "-minimumvalue",  "-minimumtotal",
        "-iterations",  "-median",       "-callgrind-out", "-seed"};
    return withValue.contains(option);
}

inline bool hasTestFunction(const QObject* test, const QByteArray& name) {
    const QMetaObject* meta = test->metaObject();
    for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
        const QMetaMethod m = meta->method(i);
        if (m.methodType() == QMetaMethod::Slot && m.access() == QMetaMethod::Private && m.name() == name)
            return true;
    }
    return false;
}

inline int run(int argc, char** argv, std::initializer_list<QObject*> tests) {
    QList<QByteArray> options;
    QList<QByteArray> functions; // as given, with any ":row"
    options << QByteArray(argv[0]);
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg.startsWith('-')) {
            options << arg;
            if (takesValue(arg) && i + 1 < argc)
                options << QByteArray(argv[++i]);
        } else {
            functions << arg;
        }
    }

    const auto nameOf = [](const QByteArray& function) {
        const qsizetype colon = function.indexOf(':');
        return colon < 0 ? function : function.left(colon);
    };
    for (const QByteArray& f : functions) {
        bool known = false;
        for (const QObject* t : tests)
            known |= hasTestFunction(t, nameOf(f));
        if (!known) {
            std::fprintf(stderr, "Unknown test function: %s\n", f.constData());
            return 1;
        }
    }

    int failures = 0;
    for (QObject* t : tests) {
        QList<QByteArray> args = options;
        for (const QByteArray& f : functions)
            if (hasTestFunction(t, nameOf(f)))
                args << f;
        if (!functions.isEmpty() && args.size() == options.size())
            continue;
        std::vector<char*> raw;
        for (QByteArray& a : args)
            raw.push_back(a.data());
        failures += QTest::qExec(t, int(raw.size()), raw.data());
    }
    return failures;
}

} // namespace tolvanex::testmain
