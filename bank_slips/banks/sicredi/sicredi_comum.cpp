#include "bank_slips/banks/sicredi/sicredi_comum.h"

#include <QDate>

#include "bank_slips/cnab/registro_cnab.h"
#include "bank_slips/vorq_boleto.h"
#include "platform/text/moeda.h"

namespace vorq::sicredi {

QString Esquerda0(const QString& texto, int n)
{
    return texto.size() >= n ? texto.left(n) : QString(n - texto.size(), QLatin1Char('0')) + texto;
}

const TVorqCedente& CedenteDo(const TVorqTitulo& titulo, const TVorqBoleto& boleto)
{
    return titulo.VorqBoleto() ? titulo.VorqBoleto()->Cedente() : boleto.Cedente();
}

QString AnoNossoNumero(const TVorqTitulo& titulo)
{
    const QDate d = titulo.DataDocumento.isValid() ? titulo.DataDocumento : QDate(1899, 12, 30);
    return QStringLiteral("%1").arg(d.year() % 100, 2, 10, QLatin1Char('0'));
}

qint64 CentavosDe(double valor)
{
    const auto m = zel::texto::Moeda::TentarDeDouble(valor);
    if (!m)
        throw EVorqBoleto(QStringLiteral("Valor inválido: %1").arg(valor));
    return zel::cnab::Centavos(*m);
}

} // namespace vorq::sicredi
