#pragma once
// Streaming XML writer of the fiscal documents: formats each field by its layout type,
// records size and occurrence breaches as alert lines (never refuses a value) and,
// when a TXT layout is loaded, fills the pipe-separated TXT twin of the document.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <utility>
#include <vector>

#include "fiscal_toolkit/layout/conversao.h"

namespace vorq {

// The text a field's element carries once the writer has converted it (the options of
// TGeradorOpcoes of those names): accents removed and characters the Windows-1252 page lacks
// replaced, runs of blanks made one, line breaks written as ';', ends trimmed; before escaping.
// Checks of a text's length count this text, as the authority does.
QString TextoGravadoXML(const QString& texto, bool retirarEspacos = true, bool retirarAcentos = true);
// Its characters as the authority counts them: one for a character outside the basic plane.
qsizetype CaracteresGravadosXML(const QString& texto, bool retirarEspacos = true, bool retirarAcentos = true);

class TGeradorOpcoes {
public:
    bool SomenteValidar = false;
    bool RetirarEspacos = true;
    bool RetirarAcentos = true;
    bool IdentarXML = false;
    int TamanhoIdentacao = 3;
    bool SuprimirDecimais = false;
    bool TagVaziaNoFormatoResumido = true;
    QString FormatoAlerta = QStringLiteral("TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.");
    QChar DecimalChar = QLatin1Char('.');
    QString QuebraLinha; // kept for callers; the writer does not read it
    int FNivelIdentacao = 0;
};

class TGerador {
public:
    TGerador() = default;
    TGerador(const TGerador&) = delete;
    TGerador& operator=(const TGerador&) = delete;

    QString ArquivoFormatoXML;
    QString ArquivoFormatoTXT;
    QString IDNivel;
    QStringList ListaDeAlertas;
    QStringList LayoutArquivoTXT;
    TGeradorOpcoes Opcoes;
    QString Prefixo;
    QString FTagNivel;
    QString FIgnorarTagNivel;     // "|a|b|": groups left out of the alert path
    QString FIgnorarTagIdentacao; // "|a|b|": tags that step the indentation back once more
    QString& IgnorarTagNivel = FIgnorarTagNivel;
    QString& IgnorarTagIdentacao = FIgnorarTagIdentacao;

    void wGrupo(const QString& TAG, const QString& ID = QString(), bool Identar = true);
    void wCampo(TdcTipoCampo Tipo, const QString& ID, const QString& TAG, int min, int max,
                int ocorrencias, const QVariant& valor, const QString& Descricao = QString(),
                bool ParseTextoXML = true, const QString& Atributo = QString());
    // wCampo for a value already typed (tcStr and tcEsp from a text, tcDe2...tcDe10 from a
    // number, tcInt from a whole number): the same output and alerts as wCampo with the value
    // in a QVariant, without its conversions and copies on the usual field. Names, ids and
    // descriptions are only looked at (a literal u"..." goes in without a string).
    void wCampoTexto(TdcTipoCampo Tipo, QStringView ID, QStringView TAG, int min, int max, int ocorrencias,
                     const QString& valor, QStringView Descricao = {}, bool ParseTextoXML = true);
    void wCampoDecimal(TdcTipoCampo Tipo, QStringView ID, QStringView TAG, int min, int max, int ocorrencias,
                       double valor, QStringView Descricao = {});
    void wCampoInteiro(TdcTipoCampo Tipo, QStringView ID, QStringView TAG, int min, int max, int ocorrencias,
                       qint64 valor, QStringView Descricao = {});
    // wCampoDecimal for an amount in four-place fixed point (unidades of 1/10,000): rounded half
    // away from zero to the type's places from the exact amount, never through a binary
    // fraction; then the same output and alerts as wCampoDecimal with that rounded value.
    void wCampoMoeda(TdcTipoCampo Tipo, QStringView ID, QStringView TAG, int min, int max, int ocorrencias,
                     qint64 unidades, QStringView Descricao = {});
    void wCampoCNPJCPF(const QString& ID1, const QString& ID2, const QString& CNPJCPF,
                       bool obrigatorio = true, bool PreencheZeros = true);
    void wCampoCNPJ(const QString& ID, const QString& CNPJ, int cPais, bool obrigatorio);
    void wCampoCPF(const QString& ID, const QString& CPF, int cPais, bool obrigatorio);
    void wAlerta(const QString& ID, const QString& TAG, const QString& Descricao, const QString& Alerta);
    void wTexto(const QString& Texto);
    void wCampoNFSe(TdcTipoCampo Tipo, const QString& ID, const QString& TAG, int min, int max,
                    int ocorrencias, const QVariant& valor, const QString& Descricao = QString(),
                    bool ParseTextoXML = true, const QString& Atributo = QString());
    void wGrupoNFSe(const QString& TAG, const QString& ID = QString(), bool Identar = true);

    void gtNivel(const QString& ID);
    void gtCampo(const QString& Tag, const QString& ConteudoProcessado);
    void gtAjustarRegistros(const QString& ID);
    // Back to the level of the group around the one closed (TXT twin only).
    void gtFecharNivel();

    // Writes the XML as one Windows-1252 line ended by CR LF, or the TXT twin (fgTXT) as UTF-8
    // behind a byte-order mark.
    bool SalvarArquivo(const QString& CaminhoArquivo, TdcFormatoGravacao FormatoGravacao = fgXML);

private:
    QString Identacao() const;
    bool CampoDireto(QStringView TAG) const;
    // The entries of a "|a|b|" list, read again only when the list changes (its copy in fonte
    // shares the list's buffer, so any change shows as another buffer).
    struct TListaTags {
        QString fonte;
        bool lida = false;
        std::vector<std::pair<qsizetype, qsizetype>> entradas; // (start, length), none empty
        std::array<quint64, 2> iniciais{}; // first characters of the entries below 128, as bits
        bool iniciaisAltas = false;        // an entry starts with a character from 128 on
    };
    TListaTags FListaNivel, FListaIdentacao;
    // TXT twin: the levels of the open groups, each with where its lines begin in the text.
    std::vector<std::pair<QString, qsizetype>> FPilhaNivelTXT;
    qsizetype FInicioNivelTXT = 0;
    static bool TagNaLista(const QString& tag, const QString& lista, TListaTags& cache);
};

} // namespace vorq
