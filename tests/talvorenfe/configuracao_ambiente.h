#pragma once
// A private world for one test of the library: its own registry file (through XDG_CONFIG_HOME),
// a main folder with the nfe working tree, the configuration written by ChecaRegistro and pointed
// at that folder, the recording fake gateway registered, and every window scripted.
#include "platform/settings/registro.h"
#include "support/test_support.h"
#include "talvorenfe/configuracao.h"
#include "talvorenfe/gateway.h"
#include "tests/talvorenfe/dialogo_roteiro.h"

#include <QDir>
#include <QProcessEnvironment>
#include <QFile>
#include <gtest/gtest.h>
#include <cstring>

namespace tv {

class AmbienteTalvore : public ::testing::Test {
protected:
    zeltest::TempDir pasta;
    DialogoRoteiro dialogos;
    QString principal; // PathPrincipal, without the trailing "/"
    QString registroGateway;

    void SetUp() override
    {
        LimpaGateway();
        qputenv("XDG_CONFIG_HOME", pasta.file(QStringLiteral("config")).toUtf8());
        principal = pasta.file(QStringLiteral("app"));
        for (const char* sub : {"nfe/arquivos/assinado", "nfe/lotes", "nfe/retornos", "nfe/schemas"})
            QDir().mkpath(principal + QLatin1Char('/') + QLatin1String(sub));
        tv::ChecaRegistro(ArgumentosPadrao());
        registro().escreveTexto(ChaveTalvore, QStringLiteral("PathPrincipal"), principal);
        registro().escreveTexto(ChaveGateway, ValorServidorGateway, QStringLiteral(TV_GATEWAY_FALSO));
        registroGateway = pasta.file(QStringLiteral("gateway.log"));
        qputenv("TV_GATEWAY_REGISTRO", registroGateway.toUtf8());
        dialogos.mostrados.clear();
    }
    void TearDown() override { LimpaGateway(); }

    static void LimpaGateway()
    {
        for (const QString& v : QProcessEnvironment::systemEnvironment().keys())
            if (v.startsWith(QLatin1String("TV_GATEWAY_")))
                qunsetenv(v.toUtf8().constData());
    }

    zel::settings::Registro registro() const { return zel::settings::Registro(); }
    void Configura(const QString& valor, const QString& texto) { registro().escreveTexto(ChaveTalvore, valor, texto); }

    // The calls the fake gateway received, one "Method|arg|arg" line each.
    QStringList chamadas() const
    {
        QFile f(registroGateway);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList l = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        l.removeAll(QString());
        return l;
    }
    QString arquivo(const QString& relativo) const { return principal + QLatin1Char('/') + relativo; }
    QByteArray le(const QString& caminho) const
    {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void Escreve(const QString& caminho, const QByteArray& bytes)
    {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
};

// A short text as the host passes it.
struct Curto {
    unsigned char b[256] = {};
    explicit Curto(const QByteArray& latin1)
    {
        b[0] = static_cast<unsigned char>(std::min<qsizetype>(latin1.size(), 255));
        std::memcpy(b + 1, latin1.constData(), b[0]);
    }
    explicit Curto(const QString& s) : Curto(s.toLatin1()) {}
    explicit Curto(const char* s) : Curto(QByteArray(s)) {}
    operator const unsigned char*() const { return b; }
};

// A result buffer, filled with a marker so that a write (or its absence) shows.
struct Resultado {
    unsigned char b[256];
    Resultado() { std::memset(b, 0xAB, sizeof b); }
    operator unsigned char*() { return b; }
    bool escrito() const { return b[0] != 0xAB || b[1] != 0xAB; }
    QString texto() const { return QString::fromLatin1(reinterpret_cast<const char*>(b + 1), b[0]); }
};

} // namespace tv
