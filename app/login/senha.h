#pragma once
// Users' passwords: stored as salted PBKDF2-HMAC-SHA256 hashes. Rows written by older versions
// hold a reversible per-character shift; they are accepted once and rewritten as a hash.
#include <QString>

namespace Senha {

QString Encripta(const QString& frase);
QString Decripta(const QString& frase);

QString GerarHash(const QString& senha);
bool EhHash(const QString& armazenada);
// Checks a typed password against the stored form (hash or the older shifted form).
bool Confere(const QString& digitada, const QString& armazenada);

} // namespace Senha
