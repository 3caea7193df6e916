#pragma once
// BRB (070): the ASBACE key (the bar code's free field and the printed nosso número, with its two
// check digits), the printed beneficiary code, the 44-digit bar code, the remittance of a short
// "DCB" header and 400-character details with no trailer, and the CNAB 400 return reader. BRB
// has no CNAB 240 layout and no title check digit of its own.
#include "bank_slips/vorq_banco_class.h"

namespace vorq {

class TVorqBancoBRB : public TVorqBancoClass {
public:
    explicit TVorqBancoBRB(TVorqBanco* AOwner);

    TVorqTipoOcorrencia CodOcorrenciaToTipo(int CodOcorrencia) override;
    QString MontarCodigoBarras(const TVorqTitulo& ATitulo) override;
    QString MontarCampoNossoNumero(const TVorqTitulo& ATitulo) override;
    QString MontarCampoCodigoCedente(const TVorqTitulo& ATitulo) override;
    // The header is 39 characters long (HeaderDCB), not 400.
    void GerarRegistroHeader400(int NumeroRemessa, QStringList& ARemessa) override;
    void GerarRegistroTransacao400(const TVorqTitulo& ATitulo, QStringList& ARemessa) override;
    void LerRetorno400(const QStringList& ARetorno) override;

    // The 25-digit key: 23 digits of branch, account, modality, sequence and bank, then its two
    // check digits. Raises "Campo Modalidade não informado, impossivel continuar." without a
    // modality.
    QString MontarChaveASBACE(const TVorqTitulo& VorqTitulo);
    // The two check digits of a 23-digit key.
    QString CalculaDigitosChaveASBACE(const QString& ChaveASBACESemDigito);

    // Length of the remittance header line.
    static constexpr int TamanhoHeaderDCB = 39;
    int TamanhoHeaderRemessa(int) const override { return TamanhoHeaderDCB; }
    // The return's records carry no sequence number of their own: only its trailer is checked.
    bool RetornoNumeraRegistros400() const override { return false; }
};

} // namespace vorq
