#include "talvorenfe/chave.h"

#include "platform/text/moeda.h"
#include "talvorenfe/dialogo.h"
#include "talvorenfe/exportacao.h"
#include "talvorenfe/rotinas.h"

namespace tv {

QString PreencheZeros(int largura, qint64 valor)
{
    QString s = QString::number(valor);
    if (s.size() < largura)
        s.prepend(QString(largura - s.size(), QLatin1Char('0')));
    return s;
}

QString CalculaDV(const QString& base)
{
    int soma = 0;
    int peso = 2;
    for (qsizetype i = base.size() - 1; i >= 0; --i) {
        const QChar c = base[i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return QStringLiteral("X");
        soma += (c.unicode() - u'0') * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    if (base.isEmpty())
        return QStringLiteral("0");
    const int dv = 11 - soma % 11;
    return QString::number(dv >= 10 ? 0 : dv);
}

QString MontaChaveNFe(const QString& uf, const QString& dataEmissao, const QString& cnpj, qint64 modelo,
                      qint64 serie, qint64 numero, qint64 tipoEmissao, qint64 codigoNumerico)
{
    QString chave = QString::number(CodigoUF(uf));
    chave += RetiraCaracteres(dataEmissao).mid(2, 4);
    chave += RetiraCaracteres(cnpj);
    chave += PreencheZeros(2, modelo);
    chave += PreencheZeros(3, serie);
    chave += PreencheZeros(9, numero);
    chave += PreencheZeros(1, tipoEmissao);
    chave += PreencheZeros(8, codigoNumerico);
    return chave + CalculaDV(chave);
}

bool TentaFormataValor(const QString& valor, int casas, QString* saida, QString* erro)
{
    if (valor.isEmpty()) {
        *saida = zel::texto::Moeda().Texto(casas, false).replace(QLatin1Char(','), QLatin1Char('.'));
        return true;
    }
    QString texto = valor;
    texto.replace(QLatin1Char(','), QLatin1Char('.'));
    std::optional<zel::texto::Moeda> m;
    // One decimal point at most: a thousands point next to a decimal comma is not a number here.
    if (texto.count(QLatin1Char('.')) <= 1)
        m = zel::texto::Moeda::DeTexto(QString(texto).replace(QLatin1Char('.'), QLatin1Char(',')));
    if (!m) {
        if (erro)
            *erro = QStringLiteral("'%1' não é um valor numérico válido").arg(valor);
        return false;
    }
    *saida = m->Texto(casas, false).replace(QLatin1Char(','), QLatin1Char('.'));
    return true;
}

QString FormataValor(const QString& valor, int casas)
{
    QString saida, erro;
    if (TentaFormataValor(valor, casas, &saida, &erro))
        return saida;
    dialogo().mensagem(QString(),
                       QStringLiteral("Problemas ao formatar valor!") + CR + valor + QLatin1Char('#')
                           + QString::number(casas) + CR + erro,
                       TipoMensagem::Aviso, BtnOk, mrOk);
    return valor;
}

} // namespace tv
