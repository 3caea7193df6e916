#pragma once
// Number and text formatting shared by every screen: money and percentage texts in the Brazilian
// format (decimal comma, thousands point) whatever the process locale, as-you-type edit masks,
// rounding, the instalment frequency tables, the local IPv4 address and running an outside program.
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Conversion failures (a text that is not a number in the Brazilian format, a value beyond the
// fixed-point money range) raise std::invalid_argument with the conversion's message.

// Colour value red + green*256 + blue*65536.
quint32 CorRGB(quint8 red, quint8 green, quint8 blue);

// Inserts the mask's literal characters ("9" = digit, "A" = digit or letter) into the text while the
// user types.
QString AplicarMascara(QString texto, const QString& mascara);

// Removes every "." (thousands separators); an empty text gives "0,0".
QString RetirarPontos(const QString& texto);

// Rounds to the given decimals (0 to 20) with ties to even; above 20 raises std::out_of_range.
double ArredondarCasas(long double valor, quint8 casas);

// Money "###,###,###,##0.00" from a number text ("" counts as zero) or a value.
QString StrToMoeda(const QString& texto);
QString FloatToMoeda(double valor);
// Money with four decimals "###,###,###,##0.0000"; the decimals argument is kept for the callers
// and always means four.
QString StrToMoeda4(const QString& texto, int casas = 4);
QString FloatToMoeda4(int casas, double valor);
// Percentage "###########0.00%" (the value is not scaled).
QString StrToPercentual(const QString& texto);
QString FloatToPercentual(double valor);
// "1.012,5%" -> "1012,5": points and "%" removed, rounded to two decimals, shortest text.
QString PercentualToStr(const QString& texto);

// Runs a program with an argument vector (no shell). With esperar, waits for it and returns its
// exit code; without, stores its process id in *processId (when given) and returns -1.
// -1 also when it cannot be started.
int ExecutarProcesso(const QString& programa, const QStringList& argumentos, bool esperar = true,
                     qint64* processId = nullptr);

// This machine's IPv4 address "a.b.c.d" ("127.0.0.1" when it has none).
QString GetIPLocal();

// Instalment frequencies: the description shown in the lists and the generator's code, same index.
extern const QString FrequenciaDescricao[12];
extern const QString FrequenciaCodigo[12];
