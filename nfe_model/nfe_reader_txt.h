#pragma once
// TNFeRTXT: reads one NF-e from a file in the TXT layout (versions 1.10, 2.00 and 3.10) into a
// TNFe the caller owns. Every field is found by its name in the layout template of the file's
// version, so a record may carry fewer fields than its template. Bad input never crashes the
// reader: it raises EVorqDFeException with a Portuguese message naming the line and the field.
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "nfe_model/nfe_enums.h"

class TNFe;
struct TDetCollectionItem;

class TNFeRTXT {
public:
    explicit TNFeRTXT(TNFe& AOwner);
    TNFeRTXT(const TNFeRTXT&) = delete;
    TNFeRTXT& operator=(const TNFeRTXT&) = delete;

    TNFe& NFe;
    QStringList ConteudoArquivo; // the file's lines; LerTxt prepares them in place
    QStringList LayoutArquivoTXT;
    QString Registro; // the record being read, prepared: "§" + line + "|"
    QString ID;       // its identifier, upper-cased
    // Lines of the file before the A record loaded as line 2, when the lines come from one
    // document of a longer file: messages then name the file's own line numbers.
    qsizetype LinhasAntesDoRegistroA = 0;

    // False when the file does not exist. A file with a byte-order mark is read in the encoding
    // it names (a file whose bytes are not valid in it raises an error naming the line); one
    // without a mark is single-byte Windows-1252 text.
    bool CarregarArquivo(const QString& CaminhoArquivo);
    // The same for the bytes of a file already in memory.
    void CarregarConteudo(const QByteArray& Dados);

    // True when the loaded lines were read into NFe; false when there is nothing to read, the
    // first line is not a header or the version is not 1.10, 2.00 or 3.10 (NFe untouched).
    // A record that cannot be read raises an error naming its line; the records before it stay.
    bool LerTxt();
    void LerRegistro(const QString& Registro);
    QVariant LerCampo(TdcTipoCampo Tipo, const QString& TAG);
    QString RetornarConteudoTag(const QString& TAG);
    int LocalizarPosicaoTAG(const QString& TAG, const QString& Conteudo) const;

private:
    QString Txt(const QString& tag) { return LerCampo(tcStr, tag).toString(); }
    QString Raw(const QString& tag) { return LerCampo(tcEsp, tag).toString(); }
    int Int(const QString& tag) { return LerCampo(tcInt, tag).toInt(); }
    double Dec(const QString& tag) { return LerCampo(tcDe2, tag).toDouble(); }
    QDateTime Dat(const QString& tag);
    QDateTime DatHor(const QString& tag);
    QDateTime Hor(const QString& tag);
    template <class F>
    auto Cod(const QString& tag, F conv)
    {
        bool ok = false;
        return conv(ok, Txt(tag));
    }
    [[noreturn]] void SemPai(const char* pai) const;
    TDetCollectionItem& UltimoItem();
};
