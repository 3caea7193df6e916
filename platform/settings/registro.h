#pragma once
// The user's registry as one ini file under the user's configuration folder: a key is a section
// named by its registry path ("HKEY_CURRENT_USER\TALVORENFE\eMail"), its string values are the
// section's entries. Key paths and value names match without regard to case, as in the registry.
#include <QString>
#include <QStringList>

namespace zel::settings {

class Registro {
public:
    // The file under $XDG_CONFIG_HOME (or ~/.config): "zelmora/registro.ini".
    static QString caminhoPadrao();

    explicit Registro(QString caminho = caminhoPadrao());
    const QString& caminho() const { return caminho_; }

    bool chaveExiste(const QString& chave) const;
    // Creates the key when missing (an empty section). Throws std::runtime_error when it cannot.
    void criaChave(const QString& chave);
    bool valorExiste(const QString& chave, const QString& valor) const;
    // The value's text; `def` when the key or the value is missing.
    QString leTexto(const QString& chave, const QString& valor, const QString& def = {}) const;
    // Creates the key when missing. Throws std::runtime_error when the file cannot be written.
    void escreveTexto(const QString& chave, const QString& valor, const QString& texto);
    void apagaValor(const QString& chave, const QString& valor);
    void apagaChave(const QString& chave);

private:
    QString caminho_;
};

} // namespace zel::settings
