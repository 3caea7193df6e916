/*
 * Turns a typed password into its stored text and checks one against the other. GerarHash joins
 * prefix, iteration count, salt and derived key with '$'; Confere splits that text and repeats the
 * derivation with the row's own salt and count. Stored text without the prefix goes through the
 * older shift instead.
 */
#include "app/login/senha.h"

#include <QByteArray>
#include <QStringList>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

namespace Senha {

namespace {
// Used for new hashes only: Confere takes the count from the stored text, so a change here leaves
// existing rows valid.
constexpr int kIteracoes = 120000;
const QString kPrefixo = QStringLiteral("pbkdf2-sha256");

QByteArray derivar(const QString& senha, const QByteArray& sal, int iter)
{
    const QByteArray pw = senha.toUtf8();
    QByteArray out(32, 0);
    if (PKCS5_PBKDF2_HMAC(pw.constData(), int(pw.size()),
                          reinterpret_cast<const unsigned char*>(sal.constData()), int(sal.size()), iter,
                          EVP_sha256(), int(out.size()), reinterpret_cast<unsigned char*>(out.data())) != 1)
        return {};
    return out;
}
} // namespace

// Shifts each character by its 1-based position minus 44: "ab" gives 97+1-44=54 and 98+2-44=56,
// that is "68". Results below zero wrap in 16 bits, and Decripta wraps them back.
QString Encripta(const QString& frase)
{
    QString r = frase;
    for (int i = 0; i < r.size(); ++i)
        r[i] = QChar(char16_t(r[i].unicode() + (i + 1) - 44));
    return r;
}

QString Decripta(const QString& frase)
{
    QString r = frase;
    for (int i = 0; i < r.size(); ++i)
        r[i] = QChar(char16_t(r[i].unicode() - (i + 1) + 44));
    return r;
}

QString GerarHash(const QString& senha)
{
    QByteArray sal(16, 0);
    RAND_bytes(reinterpret_cast<unsigned char*>(sal.data()), int(sal.size()));
    return kPrefixo + '$' + QString::number(kIteracoes) + '$' + QString::fromLatin1(sal.toBase64()) +
           '$' + QString::fromLatin1(derivar(senha, sal, kIteracoes).toBase64());
}

bool EhHash(const QString& armazenada) { return armazenada.startsWith(kPrefixo + '$'); }

bool Confere(const QString& digitada, const QString& armazenada)
{
    if (!EhHash(armazenada))
        return !armazenada.isEmpty() && Decripta(armazenada) == digitada;
    const QStringList p = armazenada.split('$');
    if (p.size() != 4)
        return false;
    bool ok = false;
    const int iter = p[1].toInt(&ok);
    if (!ok || iter <= 0)
        return false;
    const QByteArray esperado = QByteArray::fromBase64(p[3].toLatin1());
    const QByteArray calculado = derivar(digitada, QByteArray::fromBase64(p[2].toLatin1()), iter);
    // The sizes must match before the bytes are compared, and an empty key never matches, even
    // when derivar fails and returns empty.
    return esperado.size() == calculado.size() && !esperado.isEmpty() &&
           CRYPTO_memcmp(esperado.constData(), calculado.constData(), size_t(esperado.size())) == 0;
}

} // namespace Senha
