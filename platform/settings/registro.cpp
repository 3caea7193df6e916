#include "platform/settings/registro.h"

#include "platform/settings/ini_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <stdexcept>

namespace zel::settings {

QString Registro::caminhoPadrao()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/zelmora/registro.ini");
}

Registro::Registro(QString caminho) : caminho_(std::move(caminho)) {}

bool Registro::chaveExiste(const QString& chave) const
{
    return IniFile(caminho_).hasSection(chave);
}

void Registro::criaChave(const QString& chave)
{
    if (chaveExiste(chave))
        return;
    QDir().mkpath(QFileInfo(caminho_).absolutePath());
    IniText texto = IniFile(caminho_).text();
    QStringList linhas = texto.lines();
    if (!linhas.isEmpty() && !linhas.last().trimmed().isEmpty())
        linhas << QString();
    linhas << QLatin1Char('[') + chave + QLatin1Char(']');
    QSaveFile f(caminho_);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        throw std::runtime_error("Não foi possível criar a chave " + chave.toStdString() + ".");
    f.write((linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    if (!f.commit())
        throw std::runtime_error("Não foi possível criar a chave " + chave.toStdString() + ".");
    QFile::setPermissions(caminho_, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

bool Registro::valorExiste(const QString& chave, const QString& valor) const
{
    return IniFile(caminho_).hasKey(chave, valor);
}

QString Registro::leTexto(const QString& chave, const QString& valor, const QString& def) const
{
    return IniFile(caminho_).readString(chave, valor, def);
}

void Registro::escreveTexto(const QString& chave, const QString& valor, const QString& texto)
{
    // A value is one line of the file: a line break in it would start another entry or key.
    QString linha = texto;
    linha.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    IniFile(caminho_).writeString(chave, valor, linha);
}

void Registro::apagaValor(const QString& chave, const QString& valor)
{
    IniFile(caminho_).deleteKey(chave, valor);
}

void Registro::apagaChave(const QString& chave)
{
    IniFile(caminho_).eraseSection(chave);
}

} // namespace zel::settings
