#pragma once
// TUtil: date ranges and day boundaries, digit and punctuation handling, list splitting, config.ini
// access and the network adapter address. No state; the widget-bound checks live elsewhere.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>

#include "platform/text/texto.h"

// Which end of a day FormatandoData gives.
enum TFormatacaoData { fdInicial, fdFinal };
// ParseTratador: "§" back to blanks (tcRetirar) or blanks to "§" (tcIncluir).
enum TTratadorCaracter { tcRetirar, tcIncluir };

namespace TUtil {

// A date with no value (the old "date 0") is a null QDateTime.

// The date at 00:00:01.000 (fdInicial) or 23:59:59.000 (fdFinal).
QDateTime FormatandoData(const QDateTime& Valor, TFormatacaoData FormatacaoData);
// ">=" and "<": the date at 00:00:00.000; ">" and "<=": at 23:59:59.000; any other text: Valor.
QDateTime TratandoData(const QDateTime& Valor, const QString& Comparacao);
// 31 December of the year before.
QDate GetDataAnoAnterior(const QDate& Data);
// "Segunda-Feira, 1 de Fevereiro de 2016".
QString GetDataExtenso(const QDateTime& Value);
// Day Dia of Value's month at 00:00; a day the month lacks raises std::invalid_argument.
QDateTime GetDiaMes(const QDateTime& Value, int Dia);
// Whole days between the two moments, in either order.
int GetDiasEntreDatas(const QDateTime& DataInicial, const QDateTime& DataFinal);
QDateTime GetPrimeiroDiaMes(const QDateTime& Value);
QDateTime GetPrimeiroDiaAno(const QDateTime& Value);
QDateTime GetUltimoDiaAno(const QDateTime& Value); // 31/12 23:59:59.999
QDateTime GetUltimoDiaMes(const QDate& Value);     // last day 23:59:59.999
QDateTime RefazerDataTempo(const QDate& Data, const QTime& Tempo);
// "AAMM" -> day 1 of month MM of year AA (no century added); other lengths give a null date;
// non-digits or a bad month raise std::invalid_argument.
QDateTime GetAAMMToDate(const QString& Codigo);

// Two decimals cut, not rounded (1.239 -> 1.23, -1.239 -> -1.23).
double ToDec(double Valor);
// Zeros on the left up to Quantidade characters; longer texts unchanged.
QString StrZero(const QString& Zeros, int Quantidade);
inline constexpr auto& SomenteNumeros = zel::texto::SomenteDigitos;
bool PossuiSomenteNumeros(const QString& Valor);
// True when the text is a 32-bit integer (decimal or "$"/"0x" hexadecimal, blanks before).
bool IsNumeric(const QString& S);
// Removes ".", "-", "/", "(", ")" and blanks.
QString RetirarFormatacao(const QString& Texto);
QString RetirarFormatacaoCep(const QString& Texto);
QString RetirarFormatacaoCpfCnpj(const QString& Texto);
QString RetirarFormatacaoTelefone(const QString& Texto);
// The trimmed text before the first delimiter; cuts it and the delimiter's first character from
// Linha. Without the delimiter: empty, Linha unchanged.
QString DevolveConteudoDelimitado(const QString& Delimidador, QString& Linha);
// Delimited-text split with Separador as delimiter and quote character; blanks also separate.
QStringList SeparaString(const QString& Valor, QChar Separador);
QString ParseTratador(const QString& Valor, TTratadorCaracter TratadorCaracter);

// Any key of config.ini, through the program's settings (as read at start-up; a write goes to the
// file and to the settings).
QString LeIni(const QString& Genero, const QString& Campo, const QString& Valor);
void GravaIni(const QString& Genero, const QString& Campo, const QString& Valor);

// First non-loopback adapter's hardware address as "00-1A-2B-3C-4D-5E"; empty when none.
QString MacAddress();

} // namespace TUtil
