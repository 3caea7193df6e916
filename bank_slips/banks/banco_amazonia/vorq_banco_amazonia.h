#pragma once
// Banco da Amazônia (003): the nosso-número size by agreement (16 digits, 10 for agreements
// longer than 4 characters), its check digit (modulo 11 over the first 11 digits, weights 7 to
// 9 then 2 to 9, "X" for remainder 1), the printed fields, the 44-digit bar code and the CNAB 240
// remittance. The bank answers returns in Banco do Brasil's layouts: the return readers and the
// occurrence code-to-type and description tables are Banco do Brasil's, so this class derives
// from that layout and replaces everything else; its code-to-type and reason tables differ from
// Banco do Brasil's in a few entries only.
#include "bank_slips/banks/banco_brasil/vorq_banco_brasil.h"

namespace vorq {

class TVorqBancoAmazonia : public TVorqBancoBrasil {
public:
    explicit TVorqBancoAmazonia(TVorqBanco* AOwner);
    bool RemessaLevaBaixa(TVorqLayoutRemessa Layout) const override { return Layout == c240; }

    QString CalcularDigitoVerificador(const TVorqTitulo& ATitulo) override;
    // 10 when the agreement has more than 4 characters, else 16; the agreement is required.
    int CalcularTamMaximoNossoNumero(const QString& Carteira, const QString& NossoNumero = QString(),
                                     const QString& Convenio = QString()) override;
    TVorqTipoOcorrencia CodOcorrenciaToTipo(int CodOcorrencia) override;
    using TVorqBancoBrasil::CodMotivoRejeicaoToDescricao;
    QString CodMotivoRejeicaoToDescricao(TVorqTipoOcorrencia TipoOcorrencia, int CodMotivo) override;
    QString MontarCodigoBarras(const TVorqTitulo& ATitulo) override;
    QString MontarCampoNossoNumero(const TVorqTitulo& ATitulo) override;
    QString MontarCampoCodigoCedente(const TVorqTitulo& ATitulo) override;
    // The portfolio as stored (Banco do Brasil's adds the variation).
    QString MontarCampoCarteira(const TVorqTitulo& ATitulo) override;
    // This bank takes no CNAB 400 remittance: "CNAB 400 não implementado.".
    void GerarRegistroHeader400(int NumeroRemessa, QStringList& ARemessa) override;
    void GerarRegistroTransacao400(const TVorqTitulo& ATitulo, QStringList& ARemessa) override;
    void GerarRegistroTrailler400(QStringList& ARemessa) override;
    QString GerarRegistroHeader240(int NumeroRemessa) override;
    QString GerarRegistroTransacao240(const TVorqTitulo& ATitulo) override;
    QString GerarRegistroTrailler240(QStringList& ARemessa) override;

    // The weighted sum of the first 11 characters (weights 7, 8, 9, 2, ..., 9; a non-digit
    // counts 0) modulo 11, as decimal text.
    static QString RestoModulo11Amazonia(const QString& Texto);

private:
    // NossoNumero zero-padded to the size of the agreement.
    QString FormatarNossoNumero(const TVorqTitulo& ATitulo);
};

} // namespace vorq
