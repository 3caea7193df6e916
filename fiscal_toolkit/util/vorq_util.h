#pragma once
// Text, number, date and file routines shared by every fiscal writer and reader.
//
// Conventions:
//  * QString is a text; QByteArray is a byte string (raw bytes, UTF-8 or "ANSI").
//  * "ANSI" always means Windows-1252, converted with an explicit table so that the
//    results never depend on the process locale.
//  * Positions are 1-based, as the callers count them.
//  * A null QDateTime stands for the date-time 0 (no date).
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>

#include "platform/text/texto.h"

namespace VorqUtil {

// ---- Locale snapshot -------------------------------------------------------------
// Read once from the user's locale; FormatoLocalPadrao returns a copy.
struct TFormatoLocal {
    QString CurrencyString;
    int CurrencyFormat = 0;
    int NegCurrFormat = 0;
    QChar ThousandSeparator = QLatin1Char('.');
    QChar DecimalSeparator = QLatin1Char(',');
    int CurrencyDecimals = 2;
    QChar DateSeparator = QLatin1Char('/');
    QString ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    QString LongDateFormat;
    QChar TimeSeparator = QLatin1Char(':');
    QString TimeAMString = QStringLiteral("AM");
    QString TimePMString = QStringLiteral("PM");
    QString ShortTimeFormat = QStringLiteral("hh:nn");
    QString LongTimeFormat = QStringLiteral("hh:nn:ss");
    int TwoDigitYearCenturyWindow = 50;
    QChar ListSeparator = QLatin1Char(';');
};
TFormatoLocal FormatoLocalPadrao();
// The process's current settings used by TextoParaFloat / FloatParaTexto (the user's locale).
TFormatoLocal& FormatoLocalAtual();

// ---- Padding, trimming and filtering ----------------------------------------------
QString CompletarEsquerda(const QString& Texto, int Tamanho, QChar Caractere = QLatin1Char(' '));
QString CompletarDireita(const QString& Texto, int Tamanho, QChar Caractere = QLatin1Char(' '));
QString CompletarZerosEsquerda(const QString& Texto, int Tamanho);
QString InteiroComZeros(int64_t Valor, int Tamanho);
QString NumeroComZeros(int64_t Valor, int Tamanho);
QString RemoverZerosEsquerda(const QString& Texto);
QString Espacos(int N);
QString RemoverEspacosDuplos(const QString& Texto);
QString TrocarQuebrasDeLinha(const QString& Texto, const QString& NovaQuebra);
QString RemoverTrecho(const QString& Trecho, const QString& Texto);
QString SubstituirTrecho(const QString& Texto, const QString& Antigo, const QString& Novo);
QString RemoverTagsHTML(const QString& Texto);
QString RemoverAcentos(const QString& Texto);
QString RemoverCaracteresMascara(const QString& Texto);
using zel::texto::SomenteDigitos;
QString SomenteAlfanumericos(const QString& Texto);
bool EhNumero(const QString& Texto);
bool EhLetra(QChar C);
using zel::texto::EhDigito;
bool EhLetraOuDigito(QChar C);
bool EstaVazio(const QString& Texto);
bool NaoEstaVazio(const QString& Texto);
bool TextoEstaNaLista(const QString& Texto, const QStringList& Lista);
int UltimaPosicao(const QByteArray& SubTexto, const QByteArray& Texto);
int UltimaPosicao(const QString& SubTexto, const QString& Texto);
QString TextoNativo(const QString& Texto);

// ---- Numbers -----------------------------------------------------------------------
// Raises std::invalid_argument (the conversion error) for text that is not a number.
double TextoParaFloat(const QString& Texto);
double TextoParaFloatDef(const QString& Texto, double Padrao);
QString FloatParaTexto(double Valor, const QString& SeparadorDecimal = QStringLiteral("."),
                       const QString& Formato = QString());
QString FormatarFloatBR(double Valor, const QString& Formato = QString());
QString MascaraDecimais(int Casas, bool ComMilhar = true);
int CompararValores(double Valor1, double Valor2, double Tolerancia);
bool EhZero(double Valor);
bool NaoEhZero(double Valor);
// Picture formatting ("0", "#", ",", ".", quoted literals, ";" sections) with explicit separators.
QString FormatarNumero(double Valor, const QString& Formato, QChar SeparadorDecimal, QChar SeparadorMilhar);

// ---- Dates and working days -----------------------------------------------------------
QString FormatarDataHora(const QDateTime& DataHora, const QString& Formato = QString());
QString FormatarData(const QDateTime& Data, const QString& Formato = QString());
QString FormatarData(const QDate& Data, const QString& Formato = QString());
// Raises std::invalid_argument for text that is not a date-time; "" and "0" give a null date-time.
QDateTime TextoParaDataHora(const QString& Texto, const QString& Formato = QString());
QDateTime TextoParaDataHoraDef(const QString& Texto, const QDateTime& Padrao, const QString& Formato = QString());
QDateTime TextoCompactoParaDataHora(const QString& Texto);
bool EhDiaUtil(const QDateTime& Data);
int ContarDiasUteis(const QDateTime& DataInicial, const QDateTime& DataFinal);
QDateTime SomarDiasUteis(const QDateTime& Data, int Dias);

// ---- Character sets and encodings ---------------------------------------------------
QByteArray TextoParaAnsi(const QString& Texto);     // Windows-1252 bytes, '?' for what it lacks
QString ConverterParaAnsi(const QString& Texto);     // through Windows-1252 and back
QByteArray ConverterParaUTF8(const QString& Texto);
QString DecodificarUTF8(const QByteArray& Dados);
QString AnsiParaTexto(const QByteArray& Dados);
QString DecodificarTexto(const QByteArray& Dados, bool EhUTF8);
QString BytesParaHex(const QByteArray& Dados);
QByteArray HexParaBytes(const QString& Texto);
QByteArray EmbaralharTexto(const QByteArray& Texto, const QByteArray& Chave);

// ---- XML text routines (plain text search, no parser) ---------------------------------
QString LerTagXML(const QString& XML, const QString& Tag, bool ComTagInicial = false);
QString LerPrimeiraTagXML(const QStringList& Tags, const QString& XML, bool ComTagInicial = false);
// The same searches over an encoded document; the result keeps its bytes.
QByteArray LerTagBytes(const QByteArray& XML, const QString& Tag, bool ComTagInicial = false);
QByteArray LerPrimeiraTagBytes(const QStringList& Tags, const QByteArray& XML, bool ComTagInicial = false);
QString LerConteudoTag(const QString& XML, const QString& Tag, bool IgnorarCaixa = false);
QString ConverterEntidadesXML(const QByteArray& Dados, bool Decodificar = true, bool EhUTF8 = true);
bool XmlEhUTF8(const QString& XML);
QString ConverterXmlParaUTF8(const QString& XML);
QString DecodificarXmlUTF8(const QString& XML);
QString ObterDeclaracaoXml(const QString& XML);
QString RemoverDeclaracaoXml(const QString& XML);
// Documents from files, streams and peers: read in the encoding their byte-order mark or XML
// declaration names (UTF-8 when there is none; Windows-1252 and ISO-8859-1 as Windows-1252).
// Invalid UTF-8 and unknown encodings raise an error naming the line.
QByteArray CodificacaoDeclarada(const QByteArray& Documento); // lower case; empty when none
bool DocumentoEhUTF8(const QByteArray& Documento);
QString DecodificarDocumento(const QByteArray& Documento);
// The same document as UTF-8 bytes: unchanged when already UTF-8 (the mark dropped), otherwise
// re-encoded under a UTF-8 declaration.
QByteArray DocumentoEmUTF8(const QByteArray& Documento);
QByteArray ObterDeclaracao(const QByteArray& XML);
QByteArray RemoverDeclaracao(const QByteArray& XML);
// The old test of a declared UTF-8 text, on bytes: the double-quoted form in the first 50.
bool DeclaraUTF8(const QByteArray& XML);

// ---- Files, folders and lists ------------------------------------------------------
// Folder separators: the platform's own ('\' on Windows, '/' elsewhere).
QString PastaAplicacao();
QString IncluirBarraFinal(const QString& Caminho);
QString RemoverBarraFinal(const QString& Caminho);
bool ExistemArquivos(const QString& Mascara);
void ListarArquivos(const QString& Mascara, QStringList& Lista, bool ComCaminho = true);
// File-system errors raise std::runtime_error.
void GravarArquivo(const QString& Arquivo, const QByteArray& Dados, bool Acrescentar = false,
                   bool QuebraLinha = true);
// ZIP (first entry), gzip or zlib. Output is bounded (LimiteDescompactacao); bad or oversized
// input raises std::runtime_error with a Portuguese message.
constexpr qsizetype LimiteDescompactacao = 20 * 1024 * 1024;
QByteArray DescompactarTexto(const QByteArray& Dados, qsizetype Limite = LimiteDescompactacao);
void RemoverLinhasVazias(QStringList& Lista);
void DividirCampos(const QString& Texto, QStringList& Lista, QChar Aspas = QLatin1Char('"'),
                   QChar Delimitador = QLatin1Char(';'));

} // namespace VorqUtil
